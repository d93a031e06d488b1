# One turn of q6plus's main loop on the standard desktop while the stand's samples move its readout,
# beside the same turn with nothing new and a bare fill and copy of a picture of the window's size.
vantrel_program_bench(NAME bench_readout_frame SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/ReadoutFrameBench.cpp)
