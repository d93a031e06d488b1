#pragma once

#include <array>
#include <cstdint>
#include <string>

// The controller's loop and motion parameters, kept per stand model in "Settings\VNT.ini" of the data
// folder: one section per model (named by the model byte of the board's flash, "CNCAxis0" for an
// unknown one) and [CNC] "Thread Delay". Process-wide: one board per process. GUI thread only.
namespace ControllerSettingsFile {

// The keys in the order of the file's table; [CNC] Thread Delay sits where it is written back.
enum Key : std::size_t {
    kProportional,
    kDerivative,
    kIntegral,
    kIntegralLimit,
    kMaxVelocity,
    kAcceleration,
    kFollowingLimit,
    kContinuationZone,
    kThreadDelay,
    kJoystickMax,
    kJoystickCenter,
    kJoystickMin,
    kJoystickReversed,
    kJoystickDeadband,
    kPwmPerNewton,
    kHoldForcePercent,
    kHoldForceAtForce,
    kHoldForceAveragePoints,
    kHoldForceMaxVelocity,
    kForceRateStartingVelocity,
    kForceRatePercentLoadCell,
    kForceRateRatchetPercent,
    kForceRateRatchetTime,
    kForceRateReversalCount,
    kKeyCount
};

inline const std::wstring kFileName = L"Settings\\VNT.ini";

// The values as ConfigureController last read them.
const std::array<double, kKeyCount>& Values();

} // namespace ControllerSettingsFile

// Reads the attached model's section (its own defaults filling missing keys), logs the main values,
// sends every value to the board in the controller's order, then sets up the TTL extensometer. A value
// that does not read as its type (text, or a number outside it) keeps its default and is logged.
void ConfigureController();
// Writes the section back, so the file holds a complete one; the force-rate keys are never written.
void SaveControllerSettings();
