# The XML reader against expat on the same document (UTF-16 for ours, converted to UTF-8 for expat).
find_package(EXPAT REQUIRED)
vantrel_bench(NAME bench_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlReaderBench.cpp DEPS vantrel_data EXPAT::EXPAT)
