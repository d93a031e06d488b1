/*
 * Fills an export record with its key and the default options.
 */
#include "ExportSettings.h"

#include "StandChoiceLists.h"

ExportSettings::ExportSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"FileName-zodi", L"DataFile", 16, 20, 0, 0);
    addField(L"IncludeColumnHeaders-zodi", L"Yes", 5, StandChoiceLists::kYesNo);
    // "ExportAppend", "ExportOverwrite" or "ExportAutoNumber".
    addField(L"AlwaysOverwrite-zodi", L"ExportAutoNumber", 5, L"ListAutoName");
    addField(L"AutoNumber-zodi", L"1", 16, 10, 8, 0);
    // ExportManager::isExportAlwaysPrompt reads this field through the same constant and compares
    // it with "Yes", so the default "No" means no prompt.
    addField(kAlwaysPromptKey, L"No", 5, StandChoiceLists::kYesNo);
}
