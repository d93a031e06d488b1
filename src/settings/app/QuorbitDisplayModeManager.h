#pragma once

#include "QuorbitDisplayMode.h"
#include "SettingsCatalogue.h"

// The eight display modes. A section of the settings file ("displayModeManager"); nothing else in the
// program reads it.
class QuorbitDisplayModeManager : public SettingsCatalogue<QuorbitDisplayModeManager, QuorbitDisplayMode> {
public:
    QuorbitDisplayModeManager();

    std::wstring elementName() const override { return L"displayModeManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitDisplayModeManager, QuorbitDisplayMode);
