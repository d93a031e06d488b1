/*
 * Widens the name field the base class made; reads the key by position.
 */
#include "FixedChoiceRecord.h"

FixedChoiceRecord::FixedChoiceRecord(const ZendalDataGuid& key) : ChoiceRecord(key) {
    atKey(L"cName")->setMaxLen(kNameMaxLen);
}

ZendalDataGuid FixedChoiceRecord::recordKey() {
    return ZendalDataGuid(at(0)->toWideString());
}
