# Run after a test program is linked (cmake -P): lists its tests and writes
# the CTest file that registers one test per GoogleTest suite, run as
#   <emulator> <program> --gtest_filter=<Suite>.* --gtest_also_run_disabled_tests
# A process per suite rather than per test: most of a short test's cost is
# the program's start (loading Qt and its plugins), which a suite of ten
# tests then pays once instead of ten times.
#
# Variables: TEST_PROGRAM, TEST_EMULATOR, TEST_WORKING_DIR, TEST_TIMEOUT (of
# one test; a suite gets it once per test), TEST_ENVIRONMENT, TEST_BUDGETS
# (the program's "<Suite.Test>=<seconds>" pairs, joined by "|"), LIST_TIMEOUT,
# CTEST_FILE.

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
        set(count_${current} 0)
    elseif(line MATCHES "^  [^ ]" AND NOT current STREQUAL "")
        math(EXPR count_${current} "${count_${current}} + 1")
    endif()
endforeach()
list(REMOVE_DUPLICATES suites)
string(REPLACE "|" ";" TEST_BUDGETS "${TEST_BUDGETS}")

set(script "")
foreach(suite IN LISTS suites)
    math(EXPR timeout "${TEST_TIMEOUT} * ${count_${suite}}")
    # A test given a budget of its own adds what it may take beyond the usual.
    foreach(budget IN LISTS TEST_BUDGETS)
        if(budget MATCHES "^${suite}\\.[^=]+=([0-9]+)$")
            math(EXPR timeout "${timeout} + ${CMAKE_MATCH_1} - ${TEST_TIMEOUT}")
        endif()
    endforeach()
    string(APPEND script
        "add_test([=[${suite}]=] ${TEST_EMULATOR} [=[${TEST_PROGRAM}]=] [=[--gtest_filter=${suite}.*]=] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_WORKING_DIR}]=] "
        "TIMEOUT ${timeout} ENVIRONMENT [=[${TEST_ENVIRONMENT}]=])\n")
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
