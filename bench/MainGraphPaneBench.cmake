# Frames of the main graph pane (the tick and the paint into an image surface, three views) over one
# selected run of 1e6 and 5e6 samples, each beside the same frame over 1e5 samples.
vantrel_bench(NAME bench_main_graph_pane SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MainGraphPaneBench.cpp DEPS vantrel_graphs)
