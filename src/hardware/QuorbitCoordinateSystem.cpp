/*
 * Builds a coordinate system record from its key, looking up the shown name at construction.
 */
#include "QuorbitCoordinateSystem.h"

#include "ZendiTextManager.h"

QuorbitCoordinateSystem::QuorbitCoordinateSystem(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(kNameField, ZendiTextManager::instance().phraseText(key), 1, 30, 10, 0);
}
