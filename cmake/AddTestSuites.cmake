# Run after a test program is linked (cmake -P): lists its tests and writes
# the CTest file that registers one test per GoogleTest suite, run as
#   <emulator> <program> --gtest_filter=<Suite>.* --gtest_also_run_disabled_tests
# A process per suite rather than per test: most of a short test's cost is
# the program's start (loading Qt and its plugins), which a suite of ten
# tests then pays once instead of ten times.
#
# Variables: TEST_PROGRAM, TEST_EMULATOR, TEST_WORKING_DIR, TEST_TIMEOUT (of
# one test; a suite gets it once per test), TEST_ENVIRONMENT, TEST_BUDGETS
# (the program's "<Suite.Test>=<seconds>" pairs, joined by "|"), TEST_APART (the
# suites whose tests each need a process of their own, joined by "|"),
# SUITE_ENVIRONMENT (the program's "<Suite>:NAME=VALUE" entries that replace
# TEST_ENVIRONMENT's entry of that NAME for the suite, joined by "|"),
# LIST_TIMEOUT, CTEST_FILE.

cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${TEST_ENVIRONMENT} ${TEST_EMULATOR} ${TEST_PROGRAM} --gtest_list_tests
    WORKING_DIRECTORY ${TEST_WORKING_DIR}
    TIMEOUT ${LIST_TIMEOUT}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${CTEST_FILE})
    message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${result}):\n${errors}\n${listing}")
endif()

# The listing: a suite's line ("Suite." or "Prefix/Suite.  # TypeParam = ..."),
# then its tests indented by two spaces.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(current "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.[ ]*(#.*)?$")
        set(current "${CMAKE_MATCH_1}")
        list(APPEND suites "${current}")
    elseif(line MATCHES "^  ([^ ]+)" AND NOT current STREQUAL "")
        list(APPEND tests_${current} "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(REMOVE_DUPLICATES suites)
string(REPLACE "|" ";" TEST_BUDGETS "${TEST_BUDGETS}")
string(REPLACE "|" ";" TEST_APART "${TEST_APART}")
string(REPLACE "|" ";" SUITE_ENVIRONMENT "${SUITE_ENVIRONMENT}")

# The environment of a suite's tests: the program's, with the suite's own
# entries in place of those of the same names.
function(suite_environment suite out)
    set(environment ${TEST_ENVIRONMENT})
    foreach(entry IN LISTS SUITE_ENVIRONMENT)
        if(entry MATCHES "^([^:]+):(([^=]+)=.*)$" AND CMAKE_MATCH_1 STREQUAL suite)
            set(own "${CMAKE_MATCH_2}")
            list(FILTER environment EXCLUDE REGEX "^${CMAKE_MATCH_3}=")
            list(APPEND environment "${own}")
        endif()
    endforeach()
    set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# One CTest test: the tests the filter picks, within timeout seconds.
function(add_filtered_test name filter timeout environment)
    string(APPEND script
        "add_test([=[${name}]=] ${TEST_EMULATOR} [=[${TEST_PROGRAM}]=] [=[--gtest_filter=${filter}]=] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_WORKING_DIR}]=] "
        "TIMEOUT ${timeout} ENVIRONMENT [=[${environment}]=])\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

# The time a test may take: the usual, or its budget.
function(test_timeout test out)
    set(timeout ${TEST_TIMEOUT})
    foreach(budget IN LISTS TEST_BUDGETS)
        if(budget MATCHES "^([^=]+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL test)
            set(timeout ${CMAKE_MATCH_2})
        endif()
    endforeach()
    set(${out} ${timeout} PARENT_SCOPE)
endfunction()

set(script "")
foreach(suite IN LISTS suites)
    suite_environment("${suite}" environment)
    if(suite IN_LIST TEST_APART)
        foreach(test IN LISTS tests_${suite})
            test_timeout("${suite}.${test}" timeout)
            add_filtered_test("${suite}.${test}" "${suite}.${test}" ${timeout} "${environment}")
        endforeach()
        continue()
    endif()
    set(timeout 0)
    foreach(test IN LISTS tests_${suite})
        test_timeout("${suite}.${test}" one)
        math(EXPR timeout "${timeout} + ${one}")
    endforeach()
    add_filtered_test("${suite}" "${suite}.*" ${timeout} "${environment}")
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
