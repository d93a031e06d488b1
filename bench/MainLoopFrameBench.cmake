# One turn of q6plus's main loop, present included, with the standard desktop showing a running test over
# a run of 1e6 samples, beside a bare fill and copy of a picture of the window's size onto the same window.
vantrel_bench(NAME bench_main_loop_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MainLoopFrameBench.cpp
              DEPS vantrel_app vantrel_ui_settingspages vantrel_ui_windows vantrel_ui_desktops vantrel_ui_runviews
                   vantrel_ui_builder)
# The program finds its phrases beside it, as q6plus does.
if(TARGET vantrel_language_files)
    add_dependencies(bench_main_loop_frame vantrel_language_files)
endif()
