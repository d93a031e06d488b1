#pragma once

#include "SettingsRecord.h"

#include <string>

// The user-interface record: only its key. Its section is written and read like every other.
class UserInterfaceSettings : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    UserInterfaceSettings() = default;
    explicit UserInterfaceSettings(const ZendalDataGuid& key) { addField(L"cId", key.toWideString(), 0); }

    std::wstring elementName() const override { return L"userInterfaceSettings"; }
};
