/*
 * Builds the three start-up states, so low, high and last take indexes 0, 1 and 2.
 */
#include "QuorbitOutputStartupManager.h"

QuorbitOutputStartupManager::QuorbitOutputStartupManager() {
    for (const wchar_t* const key : {L"OutputStartupLow", L"OutputStartupHigh", L"OutputStartupLast"})
        addRecord(new QuorbitOutputStartup(key));
}

VANTREL_CATALOGUE_MADE(QuorbitOutputStartupManager, QuorbitOutputStartup);
