#pragma once

#include "SettingsRecord.h"

#include <string>

// One sound switch: "cId" and "SoundEnabled", which switches the sound on exactly when it is "Yes".
class QuorbitSound : public SettingsRecord {
public:
    static constexpr const wchar_t* kEnabledKey = L"SoundEnabled";

    // No fields: the record the settings file is read into.
    QuorbitSound() = default;
    QuorbitSound(const ZendalDataGuid& key, const std::wstring& enabled);

    std::wstring elementName() const override { return L"sound"; }
};
