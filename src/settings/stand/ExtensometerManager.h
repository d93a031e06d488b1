#pragma once

#include "Extensometer.h"
#include "SettingsCatalogue.h"

// The operator's extensometers of this run, with at most one "Enabled" exactly "Yes" (the enabled
// record: the first such in list order). Not a section of the settings file and empty at every start.
// The setup commands New, Edit and Delete work through the scratch list (NewExtensometerManager): the
// begin methods fill it before its page opens, the commit methods copy it back when the page closes.
// Every new record takes a fresh GUID (OSMainAccess); a missing record or field throws BaseException
// "operator->() NULL PTR" and leaves what was copied so far. GUI thread only.
class ExtensometerManager : public SettingsCatalogue<ExtensometerManager, Extensometer> {
public:
    ExtensometerManager() = default;

    std::wstring elementName() const override { return L"extensometerManager"; }

    // The scratch list holds one new "Ext 1".
    void beginNewExtensometer();
    // The scratch list holds a copy of the enabled record; without one it is left as it is.
    void beginEditExtensometer();
    // The enabled record leaves the list; the others keep their order.
    void deleteEnabledExtensometer();
    // Every record is switched off and a copy of the scratch record is appended as the enabled one.
    void commitNewExtensometer();
    // The scratch record's six fields go back into the enabled record, whose key and switch stay.
    void commitEditExtensometer();

    // The list index of the enabled record, -1 when none.
    std::int32_t enabledIndex();
};

VANTREL_CATALOGUE_EXTERN(ExtensometerManager, Extensometer);
