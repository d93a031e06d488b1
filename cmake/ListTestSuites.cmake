# Run after a test binary is linked: writes one ctest entry per test suite of it.
# A process per suite rather than per case: under the sanitizers a test process takes up to two seconds
# to start, which across every case cost more than the cases themselves.
# Input: TEST_EXECUTABLE, TEST_NAME (the binary's name), CTEST_FILE, TEST_WORKING_DIR, TEST_ENVIRONMENT.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# A suite line starts in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."); its cases
# are indented below it.
string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*" suite_lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS suite_lines)
    if(NOT line MATCHES "^\n?([^ .]+)\\.")
        continue()
    endif()
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_NAME}:${suite}")
    string(APPEND script
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
        " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
    math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
