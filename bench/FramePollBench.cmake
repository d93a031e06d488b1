# One frame of the application window's stand poll with a frame's samples queued by the emulated stand,
# beside the intake alone taking the same samples.
vantrel_bench(NAME bench_framepoll SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FramePollBench.cpp DEPS vantrel_ui_windows)
