# The position pipeline against GSL's linear and bilinear interpolation (Debian libgsl-dev) on the same
# tables and grid.
pkg_check_modules(GSL REQUIRED IMPORTED_TARGET gsl)
vantrel_bench(NAME bench_position_pipeline SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PositionPipelineBench.cpp
              DEPS vantrel_hardware PkgConfig::GSL)
