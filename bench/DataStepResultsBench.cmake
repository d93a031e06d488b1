# The run-end results of a data step of 50 results over a 1M-sample run, beside a bare copy and scan.
vantrel_bench(NAME bench_data_step_results SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DataStepResultsBench.cpp DEPS vantrel_steps)
