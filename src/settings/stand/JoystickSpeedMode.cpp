#include "JoystickSpeedMode.h"

#include "IniSettings.h"
#include "StandLimit.h"
#include "StandLimitCommands.h"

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
    const std::wstring speed = ReadIniString(IniFileName, L"Motion", L"SlowJoystickSpeed", L"30");
    return SendStandLimit(kSetJoystickSpeedCommand, StandLimit::fromText(L"SlowJoystickSpeed", speed));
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
    SetSpeedModeFlag(ReadIniInt(IniFileName, L"Options", L"LowSpeedAtStartup", L"0") == 1);
    ApplyJoystickSpeedMode();
}
