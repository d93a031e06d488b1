#pragma once

#include "SettingsRecord.h"

#include <string>

// The export options of the export settings page. Only "ExportAlwaysPrompt-zodi" is acted on; the
// file name, column headers, existing-file rule and automatic number are stored and shown.
class ExportSettings : public SettingsRecord {
public:
    static constexpr const wchar_t* kAlwaysPromptKey = L"ExportAlwaysPrompt-zodi";

    // No fields.
    ExportSettings() = default;
    explicit ExportSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"ExportSettings"; }
};
