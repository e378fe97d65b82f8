# Run by ctest (see KxTestSuites.cmake): writes one test per suite of the
# program named by `programm` into `liste` unless it is newer than the
# program, then includes it.

if(NOT EXISTS "${programm}")
  add_test("${programm}" "${programm}")
  return()
endif()
if(NOT EXISTS "${liste}" OR "${programm}" IS_NEWER_THAN "${liste}")
  execute_process(COMMAND "${programm}" --gtest_list_tests
    WORKING_DIRECTORY "${ordner}" OUTPUT_VARIABLE ausgabe ERROR_VARIABLE meldungen
    RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    # A program that cannot list its tests fails as a test of its own; the
    # list is not kept, so the next run asks again.
    add_test("${programm}" "${programm}" --gtest_list_tests)
    return()
  endif()
  # Suites of one name in two programs stay apart: "test_sync:SyncLaufTest".
  get_filename_component(name "${programm}" NAME)
  set(inhalt "")
  string(REPLACE "\n" ";" zeilen "${ausgabe}")
  foreach(zeile IN LISTS zeilen)
    # A suite's line is its name and a dot, unindented; its tests follow indented.
    if(zeile MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(test "${name}:${suite}")
      string(APPEND inhalt "add_test([=[${test}]=] [=[${programm}]=] [=[--gtest_filter=${suite}.*]=])\n")
      string(APPEND inhalt "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [=[${ordner}]=])\n")
    endif()
  endforeach()
  file(WRITE "${liste}" "${inhalt}")
endif()
include("${liste}")
