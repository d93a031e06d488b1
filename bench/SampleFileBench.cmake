# 10^6 samples through the run sample file's packed form, beside fwrite and fread of the same records.
vantrel_bench(NAME bench_sample_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SampleFileBench.cpp DEPS vantrel_engine)
