/*
 * Fills the catalogue with its four placement keys, three of which PrintoutsManager::isPlaced
 * compares by exact spelling.
 */
#include "LeftCenterRightNoManager.h"

LeftCenterRightNoManager::LeftCenterRightNoManager() {
    for (const wchar_t* const key : {L"PrintLeft", L"PrintCenter", L"PrintRight", L"PrintNo"})
        addRecord(new LeftCenterRightNo(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(LeftCenterRightNoManager, LeftCenterRightNo);
