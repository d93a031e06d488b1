/*
 * Builds the two line states, low at index 0 and high at index 1.
 */
#include "QuorbitOutputActiveManager.h"

QuorbitOutputActiveManager::QuorbitOutputActiveManager() {
    for (const wchar_t* const key : {L"OutputActiveLow", L"OutputActiveHigh"})
        addRecord(new QuorbitOutputActive(key));
}

VANTREL_CATALOGUE_MADE(QuorbitOutputActiveManager, QuorbitOutputActive);
