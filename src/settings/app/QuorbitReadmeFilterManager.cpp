/*
 * Builds the nine kinds of release-note entry with "ReadmeFilterAll" at index 0; sorting can move
 * it later, so look records up by key.
 */
#include "QuorbitReadmeFilterManager.h"

QuorbitReadmeFilterManager::QuorbitReadmeFilterManager() {
    for (const wchar_t* const key :
         {L"ReadmeFilterAll", L"ReadmeFilterFixed", L"ReadmeFilterChanged", L"ReadmeFilterImproved",
          L"ReadmeFilterAdded", L"ReadmeFilterRemoved", L"ReadmeFilterKnownProblems",
          L"ReadmeFilterOpenRequests", L"ReadmeFilterDenied"})
        addRecord(new QuorbitReadmeFilter(key));
}

VANTREL_CATALOGUE_MADE(QuorbitReadmeFilterManager, QuorbitReadmeFilter);
