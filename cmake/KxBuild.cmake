# Build settings shared by every target: debug level, linker, precompiled
# headers and unity batches. scripts/build, scripts/run and scripts/test all
# use the one configuration these give.

# Line tables keep backtraces and sanitizer reports readable; full debug
# information costs about a third of each compile and most of each link.
set(KONTORIX_DEBUG_INFO "lines" CACHE STRING "Debug information: lines (line tables) or full")
if(KONTORIX_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-gline-tables-only)
endif()

# lld links the test programs several times faster than the BFD linker.
find_program(KX_LLD NAMES ld.lld-16 ld.lld)
if(KX_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_link_options(--ld-path=${KX_LLD})
endif()

# A library the code never calls is not loaded at each start (the program
# named Qt Concurrent, which it uses as headers only).
add_link_options(LINKER:--as-needed)

# The static initialisers all run before main(); kept together in their own
# section they share a few pages instead of faulting in one page of code each.
add_link_options(LINKER:-z,keep-text-section-prefix)

# Unity batches pay most where many files parse the same heavy headers.
option(KONTORIX_UNITY "Compile in unity batches" ON)
set(KONTORIX_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")

# Stable, heavy headers, parsed once per target instead of once per file.
set(KX_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QSet> <QMap> <QObject>
  <QDateTime> <QTimeZone> <QUrl> <QUuid> <QDir> <QFile> <QFileInfo> <QPointer>
  <QRegularExpression> <QCoreApplication> <QTimer>
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <utility> <vector>)
set(KX_PCH_CONCURRENT <QFuture> <QtConcurrent/QtConcurrentRun>)
set(KX_PCH_CORO <QCoroTask> <QCoroFuture> <QCoroTimer>)
set(KX_PCH_NETWORK <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QCoroNetworkReply>)
set(KX_PCH_WIDGETS
  <QWidget> <QApplication> <QLabel> <QPushButton> <QToolButton> <QAbstractButton> <QHBoxLayout>
  <QVBoxLayout> <QFormLayout> <QLineEdit> <QPlainTextEdit> <QScrollArea> <QMenu> <QAction>
  <QPainter> <QPainterPath> <QFrame> <QDialog> <QCheckBox> <QComboBox> <QProgressBar>
  <QStylePainter>)
set(KX_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy> <QTemporaryDir>)
# Not a header set: the tests' own code, compiled without optimisation. The
# optimiser took two thirds of each test batch's compile, and the code under
# test comes optimised from its libraries all the same.
set(KX_PCH_UNOPTIMISED)

# What each header set needs linked, so that the target building it has the
# include paths and definitions of its users.
set(KX_PCH_LIBS_CORE Qt6::Core)
set(KX_PCH_LIBS_CONCURRENT Qt6::Concurrent)
set(KX_PCH_LIBS_CORO QCoro6::Core)
set(KX_PCH_LIBS_NETWORK Qt6::Network QCoro6::Network)
set(KX_PCH_LIBS_WIDGETS Qt6::Widgets)
# Qt's test library defines the test's own folders, different in every
# target; the header only needs its include paths.
set(KX_PCH_LIBS_TEST GTest::gtest GTest::gmock)

# A header built with another optimisation than its users is refused, so the
# owner of a header and its users take the same.
function(kx_unoptimised target parts)
  if("UNOPTIMISED" IN_LIST parts)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# One target per combination of header sets builds its precompiled header;
# every target asking for the same sets reuses it instead of building its
# own (most of the sets' cost went into the seventy copies). Clang refuses a
# reused header when a definition has another value than where it was built,
# so per-target paths go into generated headers, never into definitions.
function(kx_pch_owner key parts)
  set(owner kx_pch_${key})
  if(TARGET ${owner})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the shared precompiled header.\n")
  add_library(${owner} OBJECT ${source})
  set(headers ${KX_PCH_CORE})
  set(libs ${KX_PCH_LIBS_CORE})
  foreach(part IN LISTS parts)
    list(APPEND headers ${KX_PCH_${part}})
    list(APPEND libs ${KX_PCH_LIBS_${part}})
  endforeach()
  target_link_libraries(${owner} PRIVATE ${libs})
  if("TEST" IN_LIST parts)
    target_include_directories(${owner} PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${owner} PRIVATE QT_TESTLIB_LIB)
  endif()
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  kx_unoptimised(${owner} "${parts}")
  kx_warnings(${owner})
  target_precompile_headers(${owner} PRIVATE ${headers})
endfunction()

# Applies the batches and the headers a target's sources have in common.
# PARTS names the header sets beyond the core one that the target's
# dependencies provide: concurrent, coro, network, widgets, test; and
# unoptimised for code compiled without optimisation.
function(kx_build_speed target)
  if(KONTORIX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KONTORIX_UNITY_BATCH})
  endif()
  set(parts)
  foreach(part IN LISTS ARGN)
    string(TOUPPER ${part} part)
    list(APPEND parts ${part})
  endforeach()
  string(JOIN "_" key core ${parts})
  string(TOLOWER ${key} key)
  kx_pch_owner(${key} "${parts}")
  kx_unoptimised(${target} "${parts}")
  target_precompile_headers(${target} REUSE_FROM kx_pch_${key})
endfunction()
