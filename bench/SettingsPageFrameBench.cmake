# One turn of q6plus's main loop with the display-formats page shown, beside a bare fill and copy of a
# picture of the window's size onto the same window.
vantrel_program_bench(NAME bench_settings_page_frame SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/SettingsPageFrameBench.cpp)
