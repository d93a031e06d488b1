#include "QuorbitOutputActiveManager.h"

QuorbitOutputActiveManager::QuorbitOutputActiveManager() {
    for (const wchar_t* const key : {L"OutputActiveLow", L"OutputActiveHigh"})
        addRecord(new QuorbitOutputActive(key));
}
