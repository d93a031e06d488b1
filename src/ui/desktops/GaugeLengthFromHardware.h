#pragma once

// The extensometer gauge lengths, in millimetres, that the readout, the information popup and the test
// engine show: 50 without a controller board (no hardware, or the emulated stand). GUI thread only.

// With a board: the gauge length the board's extensometer reports.
double ExtensometerGaugeLengthFromHardware(int extensometer);
// With a board: the gauge length on the extensometer's identification chip.
double HardwareExtensometerGaugeLengthFromChip(int extensometer);
