#pragma once

#include "ZendalDataGuid.h"

// The joystick speed switch: a low-speed flag and the name of the speed mode in force, both process
// state (not saved). GUI thread only.

// Stores the flag that ApplyJoystickSpeedMode reads; true selects the low speed.
void SetSpeedModeFlag(bool lowSpeed);

// Command 1051 with [Motion] SlowJoystickSpeed of the INI file (default "30") as a float, at most the
// speed limit in force. A speed that reads as no number above 0 is not sent (the main log says why); the
// answer tells whether it went out.
bool SetJoystickSpeedLow();
// Command 1051 with "MaxVelocity" of the motion settings, as SendMaxVelocity sends it.
bool SetJoystickSpeedHigh();

// Sends the speed the flag selects and makes its mode, "LowSpeed" or "HighSpeed", the current one. When
// the speed is refused the controller keeps its speed, and so the current name stays.
void ApplyJoystickSpeedMode();

// "HighSpeed" until a mode is applied; the top toolbar's speed button shows the picture of this name.
const ZendalDataGuid& CurrentSpeedModeName();

// The start-up speed mode, right after the controller set-up: the low speed exactly when [Options]
// LowSpeedAtStartup of the INI file reads 1 (default "0").
void ApplyStartupJoystickSpeedMode();
