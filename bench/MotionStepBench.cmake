# A pull-to-break step's sample handling over 10^6 samples beside a step that only tests the bits.
vantrel_bench(NAME bench_motion_step SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MotionStepBench.cpp DEPS vantrel_steps)
