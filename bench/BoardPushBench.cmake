# The board's stream callback with the GUI thread's drain, per sample, beside a mutex-guarded deque.
vantrel_bench(NAME bench_boardpush SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BoardPushBench.cpp DEPS vantrel_hardware)
