/*
 * Builds a record from its key, with the key's phrase as its name.
 */
#include "QuorbitDimensionButton.h"

#include "ZendiTextManager.h"

QuorbitDimensionButton::QuorbitDimensionButton(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"cName", ZendiTextManager::instance().phraseText(key), 1, 500, 10, 0);
}
