# The XML reader against expat and pugixml on the same documents (UTF-16 for ours, converted to UTF-8,
# the encoding the peers read best).
find_package(EXPAT REQUIRED)
find_package(pugixml REQUIRED)
vantrel_bench(NAME bench_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlReaderBench.cpp DEPS vantrel_data EXPAT::EXPAT
              pugixml::pugixml)
