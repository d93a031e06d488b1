# The break, difference, average, extreme, work and envelope analyses over runs of 1e4 to 5e6 samples;
# the break rate beside every window fitted in turn, the others beside one plain pass over the series.
vantrel_bench(NAME bench_curve_analysis SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CurveAnalysisBench.cpp
              DEPS vantrel_analysis vantrel_hardware)
# The break-rate loop as written, which the tests keep as the reference.
target_include_directories(bench_curve_analysis PRIVATE ${CMAKE_SOURCE_DIR}/tests/analysis)
