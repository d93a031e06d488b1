#pragma once

#include "QuorbitOutputStartup.h"
#include "SettingsCatalogue.h"

// The start-up states of an output. Not a section of the settings file: the constructor's records, in their
// order, for the whole run.
class QuorbitOutputStartupManager
    : public SettingsCatalogue<QuorbitOutputStartupManager, QuorbitOutputStartup> {
public:
    static constexpr const wchar_t* kListId = L"FD0BE8EE-EA77-43D4-B1B7-E02BD28557A5";

    QuorbitOutputStartupManager();

    std::wstring elementName() const override { return L"QuorbitOutputStartupManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitOutputStartupManager, QuorbitOutputStartup);
