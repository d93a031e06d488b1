# Formatting a load value against to_chars with a unit factor, and a full data table of 10,000 cells.
vantrel_bench(NAME bench_unitformat SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/UnitFormatBench.cpp
    DEPS vantrel_units)
