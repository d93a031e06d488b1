#pragma once

#include "SettingsCatalogue.h"
#include "SystemOption.h"

// The system options, all off until the operator switches them on the system-options page. A section
// of the settings file ("systemOptionManager"), the first one.
class SystemOptionManager : public SettingsCatalogue<SystemOptionManager, SystemOption> {
public:
    SystemOptionManager();

    std::wstring elementName() const override { return L"systemOptionManager"; }
};

VANTREL_CATALOGUE_EXTERN(SystemOptionManager, SystemOption);
