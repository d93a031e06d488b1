/*
 * Makes the single record at construction and answers the theme question from the record at index
 * 0 at the time of asking.
 */
#include "ApplicationManager.h"

#include "BaseException.h"

ApplicationManager::ApplicationManager() {
    addRecord(new ApplicationSettings(ZendalDataGuid(kRecordKey)));
}

bool ApplicationManager::isThemeFlat() {
    ApplicationManager& manager = instance();
    // Checked before at(0), so an empty catalogue raises the exception that names the record
    // class.
    if (manager.size() == 0)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "ApplicationSettings");
    return manager.at(0)->fieldEquals(ApplicationSettings::kThemeKey, ApplicationSettings::kThemeFlat);
}

VANTREL_CATALOGUE_MADE(ApplicationManager, ApplicationSettings);
