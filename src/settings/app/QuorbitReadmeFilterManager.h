#pragma once

#include "QuorbitReadmeFilter.h"
#include "SettingsCatalogue.h"

// The kinds of release-note entry, in constructor order until the release-notes page first builds its
// choice button and flags the list for sorting, in the order of their translated names (UTF-16 units)
// from then on. Not a section of the settings file.
class QuorbitReadmeFilterManager : public SettingsCatalogue<QuorbitReadmeFilterManager, QuorbitReadmeFilter> {
public:
    static constexpr const wchar_t* kListId = L"92311B31-A6A1-41EF-859A-BFA27994D4F7";

    QuorbitReadmeFilterManager();

    std::wstring elementName() const override { return L"QuorbitReadmeFilterManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitReadmeFilterManager, QuorbitReadmeFilter);
