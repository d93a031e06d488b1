# The board's stream callback with the GUI thread's drain, per sample, beside a mutex-guarded deque; and
# the whole per-sample path from the decoded record to the engine's tick of a running test.
vantrel_bench(NAME bench_boardpush SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BoardPushBench.cpp
              DEPS vantrel_hardware vantrel_steps vantrel_boardlib)
target_include_directories(bench_boardpush PRIVATE ${CMAKE_SOURCE_DIR}/bench)
