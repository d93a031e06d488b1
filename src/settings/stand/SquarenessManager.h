#pragma once

#include "SettingsCatalogue.h"
#include "SquarenessSettings.h"
#include "ZendalListView.h"

// The squareness of the axis pairs XY ("SquarenessXY"), YZ and ZX, in this order. The position pipeline
// uses XY; the other two are only shown and edited. Not a section of the settings file: every run
// starts from the defaults, and edits last until exit. GUI thread only.
class SquarenessManager : public SettingsCatalogue<SquarenessManager, SquarenessSettings>, public ZendalListView {
public:
    SquarenessManager();

    std::wstring elementName() const override { return L"squarenessManager"; }
};

VANTREL_CATALOGUE_EXTERN(SquarenessManager, SquarenessSettings);
