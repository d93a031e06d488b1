# Ticks of a running test over a 1M-sample run beside the same ticks over a 1000-sample run.
vantrel_bench(NAME bench_run_engine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunEngineBench.cpp DEPS vantrel_engine)
