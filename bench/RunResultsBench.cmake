# The results computation of a 1M-sample spring run, beside a bare copy and scan of the same samples.
vantrel_bench(NAME bench_run_results SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunResultsBench.cpp DEPS vantrel_steps)
