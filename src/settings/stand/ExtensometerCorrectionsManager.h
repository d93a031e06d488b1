#pragma once

#include "ExtensometerCorrections.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"

// The one extensometer correction record, "ExtensometerCorrections". Not a section of the settings
// file: the switch is "No" at every start until the operator sets it. GUI thread only.
class ExtensometerCorrectionsManager
    : public SettingsCatalogue<ExtensometerCorrectionsManager, ExtensometerCorrections>,
      public ZendalListView {
public:
    ExtensometerCorrectionsManager();

    std::wstring elementName() const override { return L"ExtensometerCorrectionsManager"; }

    // "EnabledFlagExtensometer" of the first record is exactly "Yes". Without a record or the field it
    // throws BaseException "operator->() NULL PTR".
    bool isCalibrationEnabled();
};

VANTREL_CATALOGUE_EXTERN(ExtensometerCorrectionsManager, ExtensometerCorrections);
