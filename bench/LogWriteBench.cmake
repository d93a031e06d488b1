# The debug-log writer while no viewer runs (the cost every deliverable pays for its diagnostics),
# against a buffered write of the same line to /dev/null.
vantrel_bench(NAME bench_logwrite SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LogWriteBench.cpp DEPS vantrel_sharedlog)
