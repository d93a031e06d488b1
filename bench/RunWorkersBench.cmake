# The archive reader on a 50-run archive beside expat on the same archive in UTF-8, and the raw-data
# export worker's row per sample beside std::to_chars with the same UTF-16 encoding.
find_package(EXPAT REQUIRED)
vantrel_bench(NAME bench_run_workers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RunWorkersBench.cpp
              DEPS vantrel_app EXPAT::EXPAT)
