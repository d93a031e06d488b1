#pragma once

// The stand hardware's part of the product's start-up, after the settings file is loaded and before
// the main loop: makes the hardware manager (which chooses and opens the stand), puts the command
// sender behind the stand settings' and the shell's commands, starts the hardware, hands it the
// channels' input settings, has the test engine initialise the controller, and marks the load,
// distance and first extensometer channels as not homed. GUI thread only.
void StartStandHardware();

// StartStandHardware has run: the per-frame poll has a stand to read.
bool StandHardwareStarted();

// The stand hardware's part of the shut-down: the stream pipe's threads end and are waited for.
void StopStandHardware();
