#pragma once

#include "SettingsRecord.h"

// The stand's load settings. The record holds, so far, the field that the controller set-up reads:
// "MaxLoadAllowed", the largest load allowed in percent of the load cell's capacity (command 1035).
class LoadsSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    LoadsSettings() = default;
    explicit LoadsSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"LoadsSettings"; }
};
