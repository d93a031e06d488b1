# The demonstration stage's per-sample emulation at its highest streaming rate, beside a bare loop that makes as many samples.
vantrel_bench(NAME bench_stage_emulation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StageEmulationBench.cpp
              DEPS vantrel_demostage)
