#pragma once

#include "QuorbitRegistration.h"
#include "SettingsCatalogue.h"

// The one owner registration record ("Registration"). Not a section of the settings file: every start
// begins with the empty record, and what the operator enters lasts until the program ends.
class QuorbitRegistrationManager : public SettingsCatalogue<QuorbitRegistrationManager, QuorbitRegistration> {
public:
    QuorbitRegistrationManager();

    std::wstring elementName() const override { return L"registrationManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitRegistrationManager, QuorbitRegistration);
