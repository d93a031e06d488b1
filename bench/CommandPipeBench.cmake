# One command-pipe transaction (connect, write the command, wait for the stage's close) against the
# stage's server, beside a bare server that reads one message and closes.
vantrel_bench(NAME bench_commandpipe SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CommandPipeBench.cpp DEPS vantrel_demostage)
target_include_directories(bench_commandpipe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
