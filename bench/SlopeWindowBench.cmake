# The automatic slope's and the linear region's window searches over tensile curves of 1e4 to 1e6 samples,
# beside the searches that fit every window, which the tests keep as the reference.
vantrel_bench(NAME bench_slope_window SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SlopeWindowBench.cpp DEPS vantrel_analysis)
target_include_directories(bench_slope_window PRIVATE ${CMAKE_SOURCE_DIR}/tests/analysis)
