# Every drawing pass of ten break and peak tools over one run of 1e4 and 1e6 samples, beside one plain
# pass over the run's series.
vantrel_bench(NAME bench_tool_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ToolFrameBench.cpp
              DEPS vantrel_analysis vantrel_hardware)
