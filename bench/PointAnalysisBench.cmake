# The limit, offset-yield, intersection and envelope points over runs of 1e4 to 5e6 samples, and one
# results pass of twenty coefficients of a 1M-sample tensile run, each beside one plain pass over the series.
vantrel_bench(NAME bench_point_analysis SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PointAnalysisBench.cpp
              DEPS vantrel_analysis vantrel_hardware)
