#pragma once

#include "MotionSettings.h"
#include "SettingsCatalogue.h"

#include <optional>

// The catalogue of the motion settings: one record, "MotionSettings".
class MotionManager : public SettingsCatalogue<MotionManager, MotionSettings> {
public:
    MotionManager();

    std::wstring elementName() const override { return L"motionManager"; }

    // "MaxVelocity" of the first record; nothing (logged) when it is not a number above 0. No record or
    // no field throws BaseException "operator->() NULL PTR".
    std::optional<double> maxVelocity();
};
