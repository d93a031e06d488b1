# One turn of q6plus's main loop with the test step editor showing a 14-step test, unchanged and after
# an edit, beside a bare fill and copy of a picture of the window's size onto the same window.
vantrel_program_bench(NAME bench_builder_page_frame SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/BuilderPageFrameBench.cpp)
