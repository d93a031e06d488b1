#pragma once

#include <cstdint>
#include <optional>

// Controller command 1035: the largest load, in percent of the load cell's capacity.
inline constexpr std::int32_t kSetMaxLoadCellPercentCommand = 1035;
// Controller command 1051: the joystick velocity (mm/min), the stand's largest velocity at high speed.
inline constexpr std::int32_t kSetJoystickSpeedCommand = 1051;

// Sends the limit as the command's float; a refused limit (none) sends nothing. The answer tells
// whether the command went out.
bool SendStandLimit(std::int32_t code, const std::optional<double>& limit);

// Sends "MaxLoadAllowed" of the load settings as command 1035 (a float). A refused limit sends nothing;
// the answer tells whether the command went out.
bool SendMaxLoadAllowed();
// Sends the speed limit in force (MotionManager::maxVelocity) as command 1051 (a float); the answer is
// true once it went out.
bool SendMaxVelocity();
