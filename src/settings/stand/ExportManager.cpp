/*
 * Holds the one export record and answers from it whether a data output asks first.
 */
#include "ExportManager.h"

#include "BaseException.h"

ExportManager::ExportManager() {
    addRecord(new ExportSettings(ZendalDataGuid(kRecordKey)));
}

bool ExportManager::isExportAlwaysPrompt() {
    ExportManager& manager = instance();
    // Tested before at(0), so that an empty catalogue fails with the exception naming
    // ExportSettings.
    if (manager.size() == 0)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "ExportSettings");
    return manager.at(0)->fieldEquals(ExportSettings::kAlwaysPromptKey, L"Yes");
}

VANTREL_CATALOGUE_MADE(ExportManager, ExportSettings);
