# Statistics over runs through the per-run name index beside the literal reverse walk, and the per-frame
# run update over a long run list beside a bare walk of the same runs.
vantrel_bench(NAME bench_run_statistics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunStatisticsBench.cpp
              DEPS vantrel_engine)
