#pragma once

#include "Extensometer.h"
#include "SettingsCatalogue.h"
#include "ZendalListView.h"

// The scratch list that the new- and edit-extensometer pages work on; the extensometer catalogue copies
// its first record into its own. Not a section of the settings file: every run starts with one record
// named "Ext 1" under a fresh GUID. Making that record needs the operating-system main object
// (OSMainAccess); without one it throws BaseException "operator->() NULL PTR" and, in the constructor,
// leaves the list unmade. GUI thread only.
class NewExtensometerManager : public SettingsCatalogue<NewExtensometerManager, Extensometer>,
                               public ZendalListView {
public:
    static constexpr const wchar_t* kFirstName = L"Ext 1";

    NewExtensometerManager();

    std::wstring elementName() const override { return L"newExtensometerManager"; }

    // Back to one "Ext 1" record under a fresh GUID. The key is made first, so a failure keeps the list.
    void reset();
};

VANTREL_CATALOGUE_EXTERN(NewExtensometerManager, Extensometer);
