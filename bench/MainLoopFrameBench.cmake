# One turn of q6plus's main loop, present included, with the standard desktop showing a running test over
# a run of 1e6 samples, beside a bare fill and copy of a picture of the window's size onto the same window.
vantrel_program_bench(NAME bench_main_loop_frame SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/MainLoopFrameBench.cpp)
