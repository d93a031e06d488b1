#pragma once

#include "SettingsCatalogue.h"
#include "TopBottomNo.h"

// The places of the part view on a printout.
// Not a section of the settings file: the four records of the constructor, in their order (the
// choice button shows them so, not sorted), for the whole run.
class TopBottomNoManager : public SettingsCatalogue<TopBottomNoManager, TopBottomNo> {
public:
    static constexpr const wchar_t* kListId = L"ListIdTopBottomNo";

    TopBottomNoManager();

    std::wstring elementName() const override { return L"topBottomNoManager"; }
};

VANTREL_CATALOGUE_EXTERN(TopBottomNoManager, TopBottomNo);
