# The log viewer's frame (its list takes the queued lines, the window is painted) under a flood of lines,
# beside a bare loop that keeps the lines and draws the same page.
pkg_check_modules(LOGVIEWER_BENCH_GUI REQUIRED IMPORTED_TARGET cairo pangocairo)
vantrel_bench(NAME bench_log_viewer_flood
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/LogViewerFloodBench.cpp
                      ${PROJECT_SOURCE_DIR}/src/logviewer/app/LogViewerPainter.cpp
              DEPS vantrel_logviewer PkgConfig::LOGVIEWER_BENCH_GUI)
target_include_directories(bench_log_viewer_flood PRIVATE ${PROJECT_SOURCE_DIR}/src/logviewer/app)
