/*
 * Fills the catalogue with four heights, smallest first; PrintoutsSettings uses the last key,
 * "PrintPartView100", as its default.
 */
#include "PartViewHeightManager.h"

PartViewHeightManager::PartViewHeightManager() {
    for (const wchar_t* const key :
         {L"PrintPartView25", L"PrintPartView50", L"PrintPartView75", L"PrintPartView100"})
        addRecord(new PartViewHeight(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(PartViewHeightManager, PartViewHeight);
