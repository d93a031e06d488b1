# The data view's visible page (30 rows x 60 columns) painted from a test of 200 and 2,000 runs with 60
# results each, beside a plain list of the same page; and the data view's sort at 1,000 and 10,000 rows.
vantrel_bench(NAME bench_dataview SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DataViewBench.cpp DEPS vantrel_ui_runviews)
