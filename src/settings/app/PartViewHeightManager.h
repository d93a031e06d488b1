#pragma once

#include "PartViewHeight.h"
#include "SettingsCatalogue.h"

// The heights of the printed part view.
// Not a section of the settings file: the four records of the constructor, in their order (the
// choice button shows them so, not sorted), for the whole run.
class PartViewHeightManager : public SettingsCatalogue<PartViewHeightManager, PartViewHeight> {
public:
    static constexpr const wchar_t* kListId = L"ListIdPartViewHeight";

    PartViewHeightManager();

    std::wstring elementName() const override { return L"partViewHeightManager"; }
};

VANTREL_CATALOGUE_EXTERN(PartViewHeightManager, PartViewHeight);
