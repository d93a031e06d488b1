# Both axes of a 1000 x 600 graph window drawn with fitted labels on the cairo device, beside Pango
# measuring the same labels once.
vantrel_bench(NAME bench_graph_axes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GraphAxesBench.cpp DEPS vantrel_graphs)
