# Helpers shared by every CMakeLists of the project.

# Warnings for our own code only.
function(veltrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# veltrix_library(NAME [STATIC|SHARED] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Headers are found from the library's own folder.
function(veltrix_library name)
  cmake_parse_arguments(A "STATIC;SHARED" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;INCLUDE_DIRS" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  veltrix_warnings(${name})
endfunction()

# Further compile options of the test programs' own sources. The sanitizer
# preset builds them without optimisation: its checks are the same, and the
# large test sources compile in half the time.
set(VELTRIX_TEST_COMPILE_OPTIONS "" CACHE STRING "Further compile options of the test programs")

# veltrix_test(NAME LABEL unit|gui|integration|peer SOURCES ... LIBS ... [TIMEOUT s]
#              [TEST_PROPERTIES name value ...])
# One GoogleTest program; every test in it carries the label and the
# further test properties given.
function(veltrix_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT" "SOURCES;LIBS;TEST_PROPERTIES" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VELTRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VELTRIX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VELTRIX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  veltrix_warnings(${name})
  target_compile_options(${name} PRIVATE ${VELTRIX_TEST_COMPILE_OPTIONS})
  set(env "QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}" ${A_TEST_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

# veltrix_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target, built only
# with VELTRIX_FUZZ (clang). `fuzzers` builds them all.
if(NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
function(veltrix_fuzzer name)
  if(NOT VELTRIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
endfunction()

# veltrix_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program.
function(veltrix_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark Threads::Threads)
  veltrix_warnings(${name})
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt.
macro(veltrix_subdirs)
  foreach(d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endmacro()
