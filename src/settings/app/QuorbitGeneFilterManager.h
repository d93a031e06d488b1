#pragma once

#include "QuorbitGeneFilter.h"
#include "SettingsCatalogue.h"

// The feature categories. Not a section of the settings file: the constructor's records, in their order, for
// the whole run.
class QuorbitGeneFilterManager : public SettingsCatalogue<QuorbitGeneFilterManager, QuorbitGeneFilter> {
public:
    static constexpr const wchar_t* kListId = L"D6CE6E8D-9B6E-4D3E-9A47-597C8DD66764";

    QuorbitGeneFilterManager();

    std::wstring elementName() const override { return L"QuorbitGeneFilterManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitGeneFilterManager, QuorbitGeneFilter);
