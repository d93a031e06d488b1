#pragma once

#include "QuorbitWarningMessage.h"
#include "SettingsCatalogue.h"

#include <string>

// The operator messages with their enabled and suspended switches, stored so the operator's choices
// survive a restart. A section of the settings file; loading replaces the records, so a section holding
// only some messages leaves only those. Showing a message does not read it.
class QuorbitWarningMessageManager
    : public SettingsCatalogue<QuorbitWarningMessageManager, QuorbitWarningMessage> {
public:
    // The 21 messages, in the order of their numbers.
    QuorbitWarningMessageManager();

    std::wstring elementName() const override { return L"warningMessageManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitWarningMessageManager, QuorbitWarningMessage);
