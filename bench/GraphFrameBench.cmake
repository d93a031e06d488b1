# Frames of a run's curve of 1e6 points at 1000 pixels (live, normal from the cache, normal after a pan)
# beside Cairo stroking the curve thinned to its pixel columns (every point mapped); the placement grid rebuilt over the same run beside plain binning.
vantrel_bench(NAME bench_graph_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GraphFrameBench.cpp DEPS vantrel_graphs)
