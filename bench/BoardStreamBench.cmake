# Stream datagrams (249) decoded into stream records and handed to the callback: the decoder alone, the
# whole reader thread over an endless stream, and a plain copy of each payload as the peer.
vantrel_bench(NAME bench_boardstream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/BoardStreamBench.cpp DEPS vantrel_boardlib)
