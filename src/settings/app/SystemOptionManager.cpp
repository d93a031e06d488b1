/*
 * Fills a new catalogue with three options, each stored as "No", so that isOn is false for them at
 * first.
 */
#include "SystemOptionManager.h"

SystemOptionManager::SystemOptionManager() {
    addRecord(new SystemOption(L"SODigitalZoom", L"Digital Zoom", L"No"));
    addRecord(new SystemOption(L"SOImageArchive", L"Image Archive", L"No"));
    addRecord(new SystemOption(L"SOMagnifications", L"Magnifications", L"No"));
}

VANTREL_CATALOGUE_MADE(SystemOptionManager, SystemOption);
