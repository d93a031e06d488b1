#pragma once

#include "SettingsRecord.h"

#include <string>

// One named on/off option of the system-options page: its shown name and "Yes" or "No".
class SystemOption : public SettingsRecord {
public:
    static constexpr const wchar_t* kYesNoListId = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

    // No fields: the record the settings file is read into.
    SystemOption() = default;
    SystemOption(const ZendalDataGuid& key, const std::wstring& name, const std::wstring& enabled);

    std::wstring elementName() const override { return L"systemOption"; }

    // On only when "SystemOptionEnabled" is exactly "Yes"; a missing field throws.
    bool isOn();
};
