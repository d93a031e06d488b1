/*
 * Builds a record from a key and the phrase found for it.
 */
#include "DesktopList.h"

#include "ZendiTextManager.h"

DesktopList::DesktopList(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"DesktopListName", ZendiTextManager::instance().phraseText(key), 1, 25, 10, 0);
}
