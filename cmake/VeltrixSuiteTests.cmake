# Run after a test program is built (cmake -P): lists the program's tests
# and writes OUT, a CTest file with one test per group of at most
# PER_PROCESS tests of one suite, each run in one process with a GoogleTest
# filter. PARAMS holds the rest (set by veltrix_test at configure time):
# name_prefix, per_process, weight, working_dir, label, timeout,
# environment, extra_properties.
#
#   cmake -D PROGRAM=... -D PARAMS=... -D OUT=... -P VeltrixSuiteTests.cmake
include("${PARAMS}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${working_dir}"
  TIMEOUT 60
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests ended with ${rc}:\n${listing}${errors}")
endif()

# Parameter comments ("# GetParam() = ...") may hold any character; names hold
# letters, digits, '_' and '/'.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(content "")
set(suite "")
set(tests "")

# Adds the groups of the suite read last to `content`.
macro(_flush_suite)
  list(LENGTH tests count)
  if(suite AND count GREATER 0 AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
    math(EXPR groups "(${count} + ${per_process} - 1) / ${per_process}")
    math(EXPR last_group "${groups} - 1")
    foreach(g RANGE ${last_group})
      if(groups EQUAL 1)
        set(test_name "${name_prefix}:${suite}")
        set(filter "${suite}.*")
        set(size ${count})
      else()
        math(EXPR first "${g} * ${per_process}")
        list(SUBLIST tests ${first} ${per_process} picked)
        list(TRANSFORM picked PREPEND "${suite}.")
        list(LENGTH picked size)
        math(EXPR part "${g} + 1")
        set(test_name "${name_prefix}:${suite}:${part}")
        list(JOIN picked ":" filter)
      endif()
      # A group may take as long as its tests each may, within bounds; the
      # heavier groups start first.
      math(EXPR group_timeout "${timeout} * ${size}")
      set(bound 900)
      if(timeout GREATER bound)
        set(bound ${timeout})
      endif()
      if(group_timeout GREATER bound)
        set(group_timeout ${bound})
      endif()
      math(EXPR cost "${size} * ${weight}")
      string(APPEND content
        "add_test([==[${test_name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${test_name}]==] PROPERTIES"
        " WORKING_DIRECTORY [==[${working_dir}]==]"
        " LABELS [==[${label}]==] TIMEOUT ${group_timeout} COST ${cost}"
        " ENVIRONMENT [==[${environment}]==] ${extra_properties})\n")
    endforeach()
  endif()
  set(tests "")
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.[ \t]*$")
    set(next_suite "${CMAKE_MATCH_1}")
    _flush_suite()
    set(suite "${next_suite}")
  elseif(line MATCHES "^[ \t]+([A-Za-z0-9_/]+)[ \t]*$")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND tests "${test}")
    endif()
  endif()
endforeach()
_flush_suite()

file(WRITE "${OUT}.new" "${content}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
