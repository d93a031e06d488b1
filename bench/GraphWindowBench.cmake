# Whole frames of a graph window at 1000 x 600 (a running test's run of 1e5 samples; a finished run of 1e6
# samples with a highlighted tool) beside the frame of the curves alone of the same data.
vantrel_bench(NAME bench_graph_window SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GraphWindowBench.cpp DEPS vantrel_graphs vantrel_graphs_devicecontext)
