#pragma once

#include "SettingsRecord.h"

#include <string>

// One extensometer: its name, gauge length, a tension and a compression point (each a voltage and a
// distance) and "Enabled" ("Yes" marks the one in use).
class Extensometer : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    Extensometer() = default;
    // The key's text is its "cId"; every other field but the name takes its default.
    Extensometer(const ZendalDataGuid& key, const std::wstring& name);

    std::wstring elementName() const override { return L"extensometer"; }
};
