#pragma once

#include "SettingsRecord.h"

// The stand's load settings: the sign convention of exported loads, the pinch and grip loads (commands
// 1034 and 1040), the frame capacity, the current load cell (a key of the load-cell catalogue), the
// largest load allowed in percent of the cell's capacity (command 1035) and the current extensometer.
class LoadsSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    LoadsSettings() = default;
    explicit LoadsSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"LoadsSettings"; }

    // The field as a fresh record has it; a section saved before the field existed gains it so.
    static void addMaxLoadAllowedField(SettingsRecord& record);
};
