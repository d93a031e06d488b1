#pragma once

#include "SettingsCatalogue.h"
#include "UserInterfaceSettings.h"

#include <string>

// The one user-interface record "UserInterfaceSettings". A section of the settings file; nothing reads
// it.
class UserInterfaceManager : public SettingsCatalogue<UserInterfaceManager, UserInterfaceSettings> {
public:
    static constexpr const wchar_t* kRecordKey = L"UserInterfaceSettings";

    UserInterfaceManager();

    std::wstring elementName() const override { return L"userInterfaceManager"; }
};

VANTREL_CATALOGUE_EXTERN(UserInterfaceManager, UserInterfaceSettings);
