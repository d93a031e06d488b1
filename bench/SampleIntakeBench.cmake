# The per-sample intake into a running test, and the bytes a held sample costs, beside plain records.
vantrel_bench(NAME bench_sampleintake SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SampleIntakeBench.cpp DEPS vantrel_engine)
