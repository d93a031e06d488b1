# The bytes a shown 1M-sample run holds per sample with a graph of every kind, beside the records alone.
vantrel_bench(NAME bench_run_memory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunMemoryBench.cpp DEPS vantrel_graphs)
