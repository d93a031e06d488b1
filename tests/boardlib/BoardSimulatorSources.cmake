# The simulated chip and board that tests of the board library, the hardware layer and the loader share.
set(board_simulator_dir ${CMAKE_SOURCE_DIR}/tests/boardlib)
set(board_simulator_sources
    ${board_simulator_dir}/BoardSimulator.cpp ${board_simulator_dir}/SimulatedCounterCard.cpp
    ${board_simulator_dir}/SimulatedFlash.cpp ${board_simulator_dir}/SimulatedWordFlash.cpp
    ${board_simulator_dir}/SimulatedUsbChip.cpp ${board_simulator_dir}/VirtualClock.cpp)
