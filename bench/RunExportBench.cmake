# The raw-data export beside {fmt} (Debian libfmt-dev), the text import beside std::from_chars, and a
# results export of 1,000 runs by 50 columns.
find_package(fmt REQUIRED)
vantrel_bench(NAME bench_run_export SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunExportBench.cpp
              DEPS vantrel_engine fmt::fmt)
