# Painting the visible page of the warning-message page's 500-row list into an image surface, against a
# plain list of the same rows and texts held in memory: the page reads its records afresh at every cell,
# and one frame should stay within 16 ms.
vantrel_bench(NAME bench_messagelist SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MessageListBench.cpp
    DEPS vantrel_ui_settingspages)
