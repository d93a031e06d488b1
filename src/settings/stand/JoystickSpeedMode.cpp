/*
 * Sends the joystick speed that the low-speed flag selects and keeps the name of the mode last
 * sent successfully. SetSpeedModeFlag only stores the choice; ApplyJoystickSpeedMode acts on it
 * and changes the name only when the send succeeds. After a refused speed, flag and name can
 * therefore differ.
 */
#include "JoystickSpeedMode.h"

#include "IniSettings.h"
#include "MotionManager.h"
#include "StandLimit.h"
#include "StandLimitCommands.h"

#include <algorithm>
#include <optional>

namespace {

bool gLowSpeed = false;

ZendalDataGuid& SpeedModeName() {
    static ZendalDataGuid name(L"HighSpeed");
    return name;
}

} // namespace

void SetSpeedModeFlag(bool lowSpeed) {
    gLowSpeed = lowSpeed;
}

bool SetJoystickSpeedLow() {
    const std::wstring text = ReadIniString(IniFileName, L"Motion", L"SlowJoystickSpeed", L"30");
    std::optional<double> speed = StandLimit::fromText(L"SlowJoystickSpeed", text);
    // The slow speed is the operator's choice in the INI file; the stand's limit still holds.
    if (speed)
        speed = std::min(*speed, MotionManager::instance().maxVelocity());
    return SendStandLimit(kSetJoystickSpeedCommand, speed);
}

bool SetJoystickSpeedHigh() {
    return SendMaxVelocity();
}

void ApplyJoystickSpeedMode() {
    if (gLowSpeed) {
        if (SetJoystickSpeedLow())
            SpeedModeName() = ZendalDataGuid(L"LowSpeed");
        return;
    }
    if (SetJoystickSpeedHigh())
        SpeedModeName() = ZendalDataGuid(L"HighSpeed");
}

const ZendalDataGuid& CurrentSpeedModeName() {
    return SpeedModeName();
}

void ApplyStartupJoystickSpeedMode() {
    // The flag is stored first because the next call reads it.
    SetSpeedModeFlag(ReadIniInt(IniFileName, L"Options", L"LowSpeedAtStartup", L"0") == 1);
    ApplyJoystickSpeedMode();
}
