#pragma once

#include "NLECCalSettings.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"

// The one record of the XY calibration grid, "NLECCalSettings". Not a section of the settings file:
// every run starts from the defaults, and edits last until exit. GUI thread only.
class NLECCalManager : public SettingsCatalogue<NLECCalManager, NLECCalSettings>, public ZendalListView {
public:
    static constexpr const wchar_t* kRecordId = L"NLECCalSettings";

    NLECCalManager();

    std::wstring elementName() const override { return L"nlecCalManager"; }
};

VANTREL_CATALOGUE_EXTERN(NLECCalManager, NLECCalSettings);
