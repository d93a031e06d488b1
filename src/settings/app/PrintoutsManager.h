#pragma once

#include "PrintoutsSettings.h"
#include "SettingsCatalogue.h"

#include <string>
#include <vector>

// The one printout record "PrintoutsSettings". A section of the settings file. The printing of list
// views and the printer set-up read the record at index 0, not the one found by key.
class PrintoutsManager : public SettingsCatalogue<PrintoutsManager, PrintoutsSettings> {
public:
    static constexpr const wchar_t* kRecordKey = L"PrintoutsSettings";

    PrintoutsManager();

    std::wstring elementName() const override { return L"printoutsSettingsManager"; }

    // The record at index 0; a catalogue without one throws BaseException "operator->() NULL PTR"
    // naming PrintoutsSettings.
    RecordPtr printouts();

    // What the printing of a page asks. A field the record lacks throws BaseException "operator->() NULL
    // PTR" naming the field class.
    // The header lines of the custom texts 1, 2, 3, 5, 6 and 7, in this order, each that is not empty
    // (a text of blanks is a line).
    std::vector<std::wstring> customHeaderLines();
    // True when the field is exactly "Yes" ("PrintColumnHeader", "PrintGridLines",
    // "PrintPageNumber-zodi").
    bool isOn(const ZendalDataGuid& key);
    // True for "PrintLeft", "PrintCenter" and "PrintRight" (exact); any other placement prints nothing.
    static bool isPlaced(const std::wstring& placement);
};

VANTREL_CATALOGUE_EXTERN(PrintoutsManager, PrintoutsSettings);
