#pragma once

#include "QuorbitDirection.h"
#include "SettingsCatalogue.h"

// The two directions. Not a section of the settings file: the constructor's records, in their order, for the
// whole run.
class QuorbitDirectionManager : public SettingsCatalogue<QuorbitDirectionManager, QuorbitDirection> {
public:
    static constexpr const wchar_t* kListId = L"085B8BA9-868F-4750-AD79-354E370ED606";

    QuorbitDirectionManager();

    std::wstring elementName() const override { return L"QuorbitDirectionManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitDirectionManager, QuorbitDirection);
