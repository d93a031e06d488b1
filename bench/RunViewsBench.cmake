# The tolerance view's page (rebuild and paint) and the statistics view's at 2,000 runs x 60 results, the
# data view of 5,000 runs printed into a PDF, and its pagination at 1,000 to 20,000 runs, each beside a
# plain numbered list of the same shape.
vantrel_bench(NAME bench_runviews SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunViewsBench.cpp DEPS vantrel_ui_runviews)
