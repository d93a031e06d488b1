/*
 * Builds an id-and-name entry; the one-argument form looks up the phrase and delegates to the
 * other.
 */
#include "SimpleList.h"

#include "ZendiTextManager.h"

SimpleList::SimpleList(const ZendalDataGuid& id)
    : SimpleList(id, ZendiTextManager::instance().phraseText(id)) {}

SimpleList::SimpleList(const ZendalDataGuid& id, const std::wstring& name) {
    addField(L"cId", id.toWideString(), 0);
    addField(L"cName", name, 0);
}
