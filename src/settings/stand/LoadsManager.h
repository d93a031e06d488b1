#pragma once

#include "LoadsSettings.h"
#include "SettingsCatalogue.h"

#include <optional>

// The catalogue of the load settings: one record, "LoadSettings-zodi".
class LoadsManager : public SettingsCatalogue<LoadsManager, LoadsSettings> {
public:
    LoadsManager();

    std::wstring elementName() const override { return L"loadsSettingsManager"; }

    // "MaxLoadAllowed" of the first record; nothing (logged) when it is not a number above 0. No record
    // or no field throws BaseException "operator->() NULL PTR".
    std::optional<double> maxLoadAllowed();
};
