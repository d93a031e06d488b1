#pragma once

#include "LeftCenterRightNo.h"
#include "SettingsCatalogue.h"

// The places of a printed header or footer element: left, centre, right or not printed.
// Not a section of the settings file: the four records of the constructor, in their order, for the
// whole run, captioned in the language of the first use.
class LeftCenterRightNoManager : public SettingsCatalogue<LeftCenterRightNoManager, LeftCenterRightNo> {
public:
    static constexpr const wchar_t* kListId = L"ListIdLeftCenterRightNo";

    LeftCenterRightNoManager();

    std::wstring elementName() const override { return L"leftCenterRightNoManager"; }
};

VANTREL_CATALOGUE_EXTERN(LeftCenterRightNoManager, LeftCenterRightNo);
