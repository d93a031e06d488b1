# 50,000 stored coefficients written and read back, beside expat parsing the same document as UTF-8.
find_package(EXPAT REQUIRED)
vantrel_bench(NAME bench_coefficient_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CoefficientXmlBench.cpp
              DEPS vantrel_coefficients EXPAT::EXPAT)
