#pragma once

#include "QuorbitOutputBehavior.h"
#include "SettingsCatalogue.h"

// How an output follows a press. Not a section of the settings file: the constructor's records, in their
// order, for the whole run.
class QuorbitOutputBehaviorManager
    : public SettingsCatalogue<QuorbitOutputBehaviorManager, QuorbitOutputBehavior> {
public:
    static constexpr const wchar_t* kListId = L"FA278ECA-B716-4740-BD74-63C5FC6CA5EE";

    QuorbitOutputBehaviorManager();

    std::wstring elementName() const override { return L"QuorbitOutputBehaviorManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitOutputBehaviorManager, QuorbitOutputBehavior);
