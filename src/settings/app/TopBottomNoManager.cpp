/*
 * Makes one record for each key in the loop, added in the order written.
 */
#include "TopBottomNoManager.h"

TopBottomNoManager::TopBottomNoManager() {
    for (const wchar_t* const key : {L"PrintTop", L"PrintBottom", L"PrintWaterMark", L"PrintNo"})
        addRecord(new TopBottomNo(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(TopBottomNoManager, TopBottomNo);
