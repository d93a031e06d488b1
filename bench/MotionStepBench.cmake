# The sample handling of the steps that run on while samples stream in (push to home, pause, operator
# answer and output among them), over 10^6 samples, beside a step
# that only tests the bits.
vantrel_bench(NAME bench_motion_step SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MotionStepBench.cpp DEPS vantrel_steps)
