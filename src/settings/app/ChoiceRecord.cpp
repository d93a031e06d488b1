/*
 * Pairs a key with its phrase, looked up once at construction.
 */
#include "ChoiceRecord.h"

#include "ZendiTextManager.h"

ChoiceRecord::ChoiceRecord(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"cName", ZendiTextManager::instance().phraseText(key), 1, 15, 10, 0);
}
