# Helpers shared by every CMakeLists of the project.

# Warnings for our own code only, and each one fails the build (outside
# headers come in as system headers and warn of nothing). A precompiled
# header left broken by a stopped build is read again from its sources: that
# warning stays one. GCC tells a type of a header that uses a file's own
# (anonymous namespace) types apart from one of the source itself; where
# sources are compiled in groups every source reads as a header, and the
# warning would name each test fixture and pimpl of the project. The
# sanitizers' builds keep warnings as warnings: their instrumented code draws
# the compilers' flow warnings where the plain build draws none. The test
# programs' own sources build unoptimised, where no flow warning arises:
# VELTRIX_TEST_WERROR fails those builds on their warnings all the same.
option(VELTRIX_WERROR "Fail the build on a warning of the project's own code" ON)
option(VELTRIX_TEST_WERROR "Fail the build on a warning of the test programs' own code" OFF)
function(veltrix_warnings target)
  cmake_parse_arguments(W "TEST" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELTRIX_WERROR OR (W_TEST AND VELTRIX_TEST_WERROR))
    target_compile_options(${target} PRIVATE -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
    endif()
  endif()
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Precompiled headers: the outside headers (standard library, Qt Widgets,
# GoogleTest) that most sources reach are parsed once per library, and once
# per preset for all the test programs, instead of once per source.
option(VELTRIX_PCH "Precompile the outside headers most sources include" ON)
set(VELTRIX_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# GCC 12 forgets, in a precompiled header, the standard library's own
# silencing of its false alarms (-Warray-bounds in std::string's operator+,
# -Wstringop-overflow and -Wstringop-overread in char_traits' copies), which
# then fill the log of every source using the header.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(VELTRIX_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
else()
  set(VELTRIX_PCH_OPTIONS "")
endif()

# True in OUT when TARGET reaches Qt through its link libraries.
function(_veltrix_links_qt out)
  set(seen "")
  set(todo ${ARGN})
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo lib)
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib MATCHES "^Qt6::")
      set(found TRUE)
      break()
    endif()
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(libs ${lib} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND todo ${libs})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# veltrix_pch(TARGET): precompiles the outside headers for a library of
# several sources; Qt's for a library on Qt, else the standard library's.
function(veltrix_pch target)
  if(NOT VELTRIX_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources n)
  if(n LESS 6)
    return()
  endif()
  get_target_property(libs ${target} LINK_LIBRARIES)
  _veltrix_links_qt(qt ${libs})
  if(qt)
    target_precompile_headers(${target} PRIVATE ${VELTRIX_PCH_DIR}/qt.h)
  else()
    target_precompile_headers(${target} PRIVATE ${VELTRIX_PCH_DIR}/std.h)
  endif()
  target_compile_options(${target} PRIVATE ${VELTRIX_PCH_OPTIONS})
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
  veltrix_pch(${name})
endfunction()

# Further compile options of the test programs' own sources. The presets
# build them without optimisation and with line tables (the libraries under
# test keep the build type's): the checks are the same, and the large test
# sources, mostly GoogleTest's expanded macros, compile in half the time.
set(VELTRIX_TEST_COMPILE_OPTIONS "" CACHE STRING "Further compile options of the test programs")

# veltrix_test_pch(TARGET LIBS...): the test programs share one precompiled
# header per kind (with Qt Widgets or without, after LIBS), made by a holder
# target with the test programs' compile options: GCC takes a precompiled
# header only where the position-independence, debug and optimisation
# options and the macros it saw match (a program may define more).
function(veltrix_test_pch target)
  if(NOT VELTRIX_PCH)
    return()
  endif()
  _veltrix_links_qt(qt ${ARGN})
  if(qt)
    set(kind gtest_qt)
  else()
    set(kind gtest)
  endif()
  set(holder veltrix_pch_${kind})
  if(NOT TARGET ${holder})
    add_library(${holder} OBJECT ${VELTRIX_PCH_DIR}/holder.cpp)
    target_link_libraries(${holder} PRIVATE GTest::gtest GTest::gmock Threads::Threads)
    if(qt)
      # Qt's own options make every program on it position-independent code.
      target_link_libraries(${holder} PRIVATE qelui)
    else()
      # As the test programs: position-independent executables.
      set_target_properties(${holder} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${holder} PRIVATE -fPIE)
    endif()
    target_compile_options(${holder} PRIVATE ${VELTRIX_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${holder} PRIVATE ${VELTRIX_PCH_DIR}/${kind}.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  target_compile_options(${target} PRIVATE ${VELTRIX_PCH_OPTIONS})
endfunction()

# How a test program's tests reach CTest: each test alone (a failure names
# its test, `ctest -R` picks any one), or with VELTRIX_TESTS_BY_SUITE a few
# tests of one suite per process (VELTRIX_TESTS_PER_PROCESS), named
# "program:Suite" or "program:Suite:part". The sanitizers' builds pay some
# tenths of a second per process for starting and for the leak check at the
# end, more than most tests take.
option(VELTRIX_TESTS_BY_SUITE "Run the tests of a suite a few to a process" OFF)
set(VELTRIX_TESTS_PER_PROCESS 16 CACHE STRING "Most tests run in one process with VELTRIX_TESTS_BY_SUITE")
set(VELTRIX_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VeltrixSuiteTests.cmake)
# A changed script, or changed settings of a program, list its tests again:
# their digest is part of the command that lists them.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELTRIX_SUITE_SCRIPT})
file(SHA1 ${VELTRIX_SUITE_SCRIPT} VELTRIX_SUITE_SCRIPT_DIGEST)

# After NAME is built, lists its tests, PER_PROCESS to a process and with
# their cost times WEIGHT, into the CTest file that the directory's tests
# include (a program not built yet stands as one failing
# test, as GoogleTest's own discovery does).
function(_veltrix_suite_tests name label timeout env per_process weight)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(params "${base}_suite_params.cmake")
  set(listed "${base}_suites.cmake")
  set(extra "")
  foreach(p IN LISTS ARGN)
    string(APPEND extra " [=[${p}]=]")
  endforeach()
  string(CONCAT content
    "set(name_prefix [==[${name}]==])\n"
    "set(per_process ${per_process})\n"
    "set(weight ${weight})\n"
    "set(working_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(label [==[${label}]==])\n"
    "set(timeout ${timeout})\n"
    "set(environment [==[${env}]==])\n"
    "set(extra_properties [===[${extra}]===])\n")
  # Generated: the properties may name targets' files.
  file(GENERATE OUTPUT "${params}" CONTENT "${content}")
  string(SHA1 digest "${VELTRIX_SUITE_SCRIPT_DIGEST}${content}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D PARAMS=${params} -D OUT=${listed}
      -D DIGEST=${digest} -P ${VELTRIX_SUITE_SCRIPT}
    BYPRODUCTS ${listed}
    VERBATIM)
  set(include "${base}_include.cmake")
  file(WRITE "${include}"
    "if(EXISTS [==[${listed}]==])\n"
    "  include([==[${listed}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# veltrix_test(NAME LABEL unit|gui|integration|peer SOURCES ... LIBS ... [TIMEOUT s]
#              [THREADS] [SLOW] [TEST_PROPERTIES name value ...])
# One GoogleTest program; every test in it carries the label and the
# further test properties given. THREADS: the code it tests runs threads,
# so the thread sanitizer's stage builds it (veltrix_tsan_tests) and runs
# its tests (label "tsan"). SLOW: its tests take many seconds each,
# so run by suite they go two to a process and start first (the
# integration tests, eight to a process, next).
if(NOT TARGET veltrix_tsan_tests)
  add_custom_target(veltrix_tsan_tests)
endif()
function(veltrix_test name)
  cmake_parse_arguments(A "THREADS;SLOW" "LABEL;TIMEOUT" "SOURCES;LIBS;TEST_PROPERTIES" ${ARGN})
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
  veltrix_warnings(${name} TEST)
  target_compile_options(${name} PRIVATE ${VELTRIX_TEST_COMPILE_OPTIONS})
  veltrix_test_pch(${name} ${A_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen")
  if(VELTRIX_TESTS_BY_SUITE)
    # The weights stand for a test's seconds under the sanitizers.
    if(A_SLOW)
      set(per_process 2)
      set(weight 40)
    elseif(A_LABEL STREQUAL "integration")
      set(per_process 8)
      set(weight 4)
    else()
      set(per_process ${VELTRIX_TESTS_PER_PROCESS})
      set(weight 1)
    endif()
    _veltrix_suite_tests(${name} ${A_LABEL} ${A_TIMEOUT} "${env}" ${per_process} ${weight} ${A_TEST_PROPERTIES})
  else()
    gtest_discover_tests(${name}
      PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}" ${A_TEST_PROPERTIES}
      DISCOVERY_TIMEOUT 60)
  endif()
  if(A_THREADS)
    veltrix_tsan_tests(${name} ${A_LABEL})
  endif()
endfunction()

# veltrix_tsan_tests(PROGRAM LABEL [TEST ...]): the thread sanitizer's stage
# builds PROGRAM and runs the tests named (all of its tests when none is):
# once the program is built, its discovered tests (listed in PROGRAM_TESTS)
# carry the label "tsan" beside LABEL.
function(veltrix_tsan_tests program label)
  add_dependencies(veltrix_tsan_tests ${program})
  if(ARGN)
    string(JOIN " " tests ${ARGN})
  else()
    set(tests "\${${program}_TESTS}")
  endif()
  set(tsan_labels "${CMAKE_CURRENT_BINARY_DIR}/${program}_tsan_labels.cmake")
  file(WRITE "${tsan_labels}"
    "if(${program}_TESTS)\n  set_tests_properties(${tests} PROPERTIES LABELS \"${label};tsan\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${tsan_labels}")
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
