/*
 * Builds the two press behaviours in loop order, level at index 0 and toggle at index 1.
 */
#include "QuorbitOutputBehaviorManager.h"

QuorbitOutputBehaviorManager::QuorbitOutputBehaviorManager() {
    for (const wchar_t* const key : {L"ButtonPressTypeLevel", L"ButtonPressTypeToggle"})
        addRecord(new QuorbitOutputBehavior(key));
}

VANTREL_CATALOGUE_MADE(QuorbitOutputBehaviorManager, QuorbitOutputBehavior);
