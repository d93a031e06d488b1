/*
 * Fills the catalogue with one record per button behaviour, in list order, each made from its key;
 * the closing macro names the manager and record types.
 */
#include "QuorbitDimensionButtonManager.h"

QuorbitDimensionButtonManager::QuorbitDimensionButtonManager() {
    for (const wchar_t* key : {L"ButtonBehaviorNothing", L"ButtonBehaviorZero", L"ButtonBehaviorHold",
                               L"ButtonBehaviorSend", L"ButtonBehaviorReverse"})
        addRecord(new QuorbitDimensionButton(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(QuorbitDimensionButtonManager, QuorbitDimensionButton);
