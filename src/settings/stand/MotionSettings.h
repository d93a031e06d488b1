#pragma once

#include "SettingsRecord.h"

// The stand's motion settings: "MaxVelocity" (mm/min) and "ContinuationZone", which is only kept.
class MotionSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    MotionSettings() = default;
    explicit MotionSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"motionSettings"; }
};
