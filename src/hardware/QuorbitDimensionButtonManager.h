#pragma once

#include "QuorbitDimensionButton.h"
#include "SettingsCatalogue.h"

// The five button behaviours of a dimension (nothing, zero, hold, send, reverse), the choice list of
// its two button fields. Not a section of the settings file. GUI thread only.
class QuorbitDimensionButtonManager
    : public SettingsCatalogue<QuorbitDimensionButtonManager, QuorbitDimensionButton> {
public:
    static constexpr const wchar_t* kChoiceListKey = L"F21E76E6-0409-4C37-B0BA-271EF93F20F1";

    QuorbitDimensionButtonManager();

    std::wstring elementName() const override { return L"QuorbitDimensionButtonManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitDimensionButtonManager, QuorbitDimensionButton);
