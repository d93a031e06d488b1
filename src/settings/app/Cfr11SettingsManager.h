#pragma once

#include "Cfr11Settings.h"
#include "SettingsCatalogue.h"

#include <string>

// The record-keeping rules of run deletion, one record. A section of the settings file. The test engine
// asks the two rules whenever runs are deleted.
class Cfr11SettingsManager : public SettingsCatalogue<Cfr11SettingsManager, Cfr11Settings> {
public:
    Cfr11SettingsManager();

    std::wstring elementName() const override { return L"cfr11SettingsManager2"; }

    // Both rules read the record at index 0 of the one catalogue. A catalogue without a record throws
    // BaseException "operator->() NULL PTR" naming Cfr11Settings, a record without the field the same
    // naming the field class.
    // True when "AllowDeleteOnlyLastRun" is exactly "Yes": only the last run of a test may be deleted.
    static bool isAllowDeleteOnlyLastRun();
    // True when "DeleteRunOrMarkDeleted" is exactly "DOMDelete": deleting removes runs (where the tests
    // settings allow it). Any other text marks them deleted.
    static bool isDeleteRunChosen();

private:
    RecordPtr rules();
};

VANTREL_CATALOGUE_EXTERN(Cfr11SettingsManager, Cfr11Settings);
