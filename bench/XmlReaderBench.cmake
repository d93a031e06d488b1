# The XML reader against expat and pugixml on the same document (UTF-16 for ours and pugixml, converted
# to UTF-8 for expat).
find_package(EXPAT REQUIRED)
find_package(pugixml REQUIRED)
vantrel_bench(NAME bench_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlReaderBench.cpp DEPS vantrel_data EXPAT::EXPAT
              pugixml::pugixml)
