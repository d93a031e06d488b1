/*
 * Makes three records in a loop, each keyed by prefix and pair, as in "SquarenessYZ".
 */
#include "SquarenessManager.h"

SquarenessManager::SquarenessManager() {
    for (const wchar_t* pair : {L"XY", L"YZ", L"ZX"})
        addRecord(new SquarenessSettings(ZendalDataGuid(std::wstring(L"Squareness") + pair), pair));
}

VANTREL_CATALOGUE_MADE(SquarenessManager, SquarenessSettings);
