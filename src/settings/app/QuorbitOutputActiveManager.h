#pragma once

#include "QuorbitOutputActive.h"
#include "SettingsCatalogue.h"

// The states of a stand line. Not a section of the settings file: the constructor's records, in their order,
// for the whole run.
class QuorbitOutputActiveManager : public SettingsCatalogue<QuorbitOutputActiveManager, QuorbitOutputActive> {
public:
    static constexpr const wchar_t* kListId = L"54E30EDF-048F-4B72-9433-0C4ECFC64FDB";

    QuorbitOutputActiveManager();

    std::wstring elementName() const override { return L"QuorbitOutputActiveManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitOutputActiveManager, QuorbitOutputActive);
