#pragma once

// Once a frame: while the current test runs and either limit-switch input of the newest sample reads 0
// (bits 0x100 and 0x200 of the I/O word are 1 while the switch is not active), posts "StopTest" with
// "Limit switch hit during Test". It belongs to the frame, not to the readout's paint, so the stop comes
// with painting paused, the window minimised or no readout shown. Nothing without a test, with a test
// that does not run, or without a stand. GUI thread only.
void PostStopOnLimitSwitch();
