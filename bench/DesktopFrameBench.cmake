# The standard desktop's frame while a run grows, per new sample, beside a bare append of the same points.
vantrel_bench(NAME bench_desktop_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DesktopFrameBench.cpp DEPS vantrel_ui_desktops)
