/*
 * Fills the catalogue by making one record per key, so a further system needs a key here and a
 * phrase.
 */
#include "QuorbitCoordinateSystemManager.h"

QuorbitCoordinateSystemManager::QuorbitCoordinateSystemManager() {
    for (const wchar_t* key : {L"CoordinateSystemAxis1", L"CoordinateSystemAxis2", L"CoordinateSystemAxis3",
                               L"CoordinateSystemNone"})
        addRecord(new QuorbitCoordinateSystem(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(QuorbitCoordinateSystemManager, QuorbitCoordinateSystem);
