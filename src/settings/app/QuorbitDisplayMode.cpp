/*
 * Builds a display mode from its key: a name taken from the phrase texts and empty dimensions.
 */
#include "QuorbitDisplayMode.h"

#include "ZendiTextManager.h"

QuorbitDisplayMode::QuorbitDisplayMode(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"DisplayModesName", ZendiTextManager::instance().phraseText(key), 1, 8, 10, 0);
    addField(L"DisplayModesDimensions", L"", 1, 40, 0, 0);
}
