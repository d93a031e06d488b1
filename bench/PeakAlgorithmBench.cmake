# The four peak algorithms over runs of 1e4 to 5e6 samples, beside one plain pass over the same series.
vantrel_bench(NAME bench_peak_algorithms SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PeakAlgorithmBench.cpp
              DEPS vantrel_analysis)
