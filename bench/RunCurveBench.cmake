# Line fits and run-curve helpers: the trimmed fit beside its plain rounds, the plain fit beside Eigen's
# symmetric eigen solver (Debian libeigen3-dev) on the same moments, series and crossings over 1M samples.
find_package(Eigen3 REQUIRED NO_MODULE)
vantrel_bench(NAME bench_run_curve SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunCurveBench.cpp
              DEPS vantrel_engine Eigen3::Eigen)
target_include_directories(bench_run_curve PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine)
