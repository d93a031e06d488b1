# The deciding tick of an If step with 100 pending samples, solved once beside solved at every sample.
vantrel_bench(NAME bench_if_step SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/IfStepBench.cpp DEPS vantrel_steps)
target_include_directories(bench_if_step PRIVATE ${CMAKE_SOURCE_DIR}/tests/steps)
# It reads the program's phrases from bin/lang, as the start-up does.
if(TARGET vantrel_language_files)
    add_dependencies(bench_if_step vantrel_language_files)
endif()
