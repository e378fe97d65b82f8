# ctest runs each suite of a test program (the tests of one fixture) in one
# process. Starting a test program costs about 0.2 s, most of it the dynamic
# linker's work on Qt; one process per test spent half of the test run on
# that. The suites still run apart from each other, and in parallel.
#
# The list is read from the program when ctest starts, and again only after
# the program was built anew.

set(KX_SUITES_LESER ${CMAKE_CURRENT_LIST_DIR}/KxTestSuitesLesen.cmake)

function(kx_test_suites target)
  set(liste "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include}" CONTENT
"set(programm \"$<TARGET_FILE:${target}>\")
set(liste \"${liste}\")
set(ordner \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${KX_SUITES_LESER}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
