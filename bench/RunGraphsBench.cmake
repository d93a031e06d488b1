# Run graphs and the steps list: filling a graph from a 5M-sample run beside a bare copy of the same
# points, and painting a visible page of ten step rows beside plain cards with one text each.
vantrel_bench(NAME bench_run_graphs SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunGraphsBench.cpp DEPS vantrel_engine)
target_include_directories(bench_run_graphs PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine)
