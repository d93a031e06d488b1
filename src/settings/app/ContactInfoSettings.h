#pragma once

#include "SettingsRecord.h"

#include <string>

// The contact data of one account level: name, three address lines, phone, e-mail and website. The
// record key is the key of the level's built-in account.
class ContactInfoSettings : public SettingsRecord {
public:
    ContactInfoSettings() = default;
    explicit ContactInfoSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"contactInfoSettings"; }
};
