# Frames of a run's curve of 1e6 points at 1000 pixels (live, normal from the cache, normal after a pan)
# beside Cairo stroking all the points; the placement grid rebuilt over the same run beside plain binning.
vantrel_bench(NAME bench_graph_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GraphFrameBench.cpp DEPS vantrel_graphs)
