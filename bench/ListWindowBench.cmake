# Painting the visible page of a 30-column list into an image surface, for 1,000 and 100,000 rows: the
# frame time should not grow with the row count.
vantrel_bench(NAME bench_listwindow SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ListWindowBench.cpp DEPS vantrel_ui_framework)
