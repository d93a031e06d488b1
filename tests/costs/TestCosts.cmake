# Seconds each of the longest entries took in the test build on two cores (tools/test), longest first.
# tools/test-costs rewrites the table from the last run's figures after a change that moves them.
set(vantrel_test_costs
    "integration_q6plus_Walk 360")
foreach(row IN LISTS vantrel_test_costs)
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 seconds)
    set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()
