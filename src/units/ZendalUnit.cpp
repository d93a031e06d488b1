/*
 * Builds a unit record as four text fields, each added under its own key, with the name looked up
 * by phrase while the record is made.
 */
#include "ZendalUnit.h"

#include "ZendalDataNumber4.h"
#include "ZendiTextManager.h"

namespace {

using Field = ZendalDataUnicodeStringByCoalition;
using FieldPtr = SmartCountedPtr<Field>;

} // namespace

ZendalUnit::ZendalUnit(const ZendalDataGuid& key, const std::wstring& abbreviation,
                       const std::wstring& conversion) {
    const FieldPtr id(new Field());
    // The key has to be set before the add, which files the field under id->key().
    id->setKey(L"cId");
    id->fromWideString(key.toWideString());
    id->setControlType(0);
    add(id->key(), id);

    const FieldPtr name(
        new Field(L"UnitName", ZendiTextManager::instance().phraseText(key), 1, ZendalDataNumber4(8), 10, 0));
    add(name->key(), name);
    const FieldPtr shortName(new Field(L"UnitAbbreviation", abbreviation, 1, ZendalDataNumber4(5), 10, 0));
    add(shortName->key(), shortName);
    const FieldPtr formula(new Field(L"UnitConversion", conversion, 1, ZendalDataNumber4(100), 9, 0));
    add(formula->key(), formula);
}
