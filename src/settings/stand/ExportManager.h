#pragma once

#include "ExportSettings.h"
#include "SettingsCatalogue.h"

#include <string>

// The one export record "ExportFileSettings-zodi". Not a section of the settings file: every run starts
// from the defaults, and what the page changes holds until the program ends.
class ExportManager : public SettingsCatalogue<ExportManager, ExportSettings> {
public:
    static constexpr const wchar_t* kRecordKey = L"ExportFileSettings-zodi";

    ExportManager();

    std::wstring elementName() const override { return L"ExportManager"; }

    // True when "ExportAlwaysPrompt-zodi" of the record at index 0 is exactly "Yes": a data output first
    // shows the export settings page. A catalogue without a record throws BaseException "operator->()
    // NULL PTR" naming ExportSettings, a record without the field the same naming the field class.
    static bool isExportAlwaysPrompt();
};

VANTREL_CATALOGUE_EXTERN(ExportManager, ExportSettings);
