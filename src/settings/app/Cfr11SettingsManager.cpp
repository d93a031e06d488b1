/*
 * Holds the run deletion rules and answers both by comparing exact text, so any other text counts
 * as false.
 */
#include "Cfr11SettingsManager.h"

#include "BaseException.h"

Cfr11SettingsManager::Cfr11SettingsManager() {
    addRecord(new Cfr11Settings());
}

// Shared by both questions, so an empty catalogue fails alike for each.
Cfr11SettingsManager::RecordPtr Cfr11SettingsManager::rules() {
    if (size() == 0)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "Cfr11Settings");
    return at(0);
}

bool Cfr11SettingsManager::isAllowDeleteOnlyLastRun() {
    return instance().rules()->fieldEquals(L"AllowDeleteOnlyLastRun", L"Yes");
}

bool Cfr11SettingsManager::isDeleteRunChosen() {
    return instance().rules()->fieldEquals(L"DeleteRunOrMarkDeleted", L"DOMDelete");
}

VANTREL_CATALOGUE_MADE(Cfr11SettingsManager, Cfr11Settings);
