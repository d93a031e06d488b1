#pragma once

#include "SettingsRecord.h"

#include <string>

// One segmented correction table: its key, its axis name and its station count. A table of n stations
// also holds "Standard0", "Observed0", ... up to n - 1, decimal millimetres from the channel's SLEC map
// offset; they arrive only with the settings file, which stores exactly the fields a table has.
class SLECSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    SLECSettings() = default;
    SLECSettings(const ZendalDataGuid& key, const std::wstring& name);

    std::wstring elementName() const override { return L"slecSettings"; }
};
