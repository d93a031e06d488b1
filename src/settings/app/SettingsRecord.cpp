/*
 * Builds, reads and changes the named fields of a settings record. Each addField form makes a
 * field and hands it to addMade, which stores it under the field's own key. The getters and
 * setters find it again by that key and need it to be there, so a caller unsure of a field asks
 * holdsField first.
 */
#include "SettingsRecord.h"

SettingsFieldPtr SettingsRecord::addMade(SettingsField* field) {
    // The counted pointer owns the field before add runs, so a throwing add does not leak it.
    const SettingsFieldPtr made(field);
    add(made->key(), made);
    return made;
}

SettingsFieldPtr SettingsRecord::addField(const std::wstring& key, const std::wstring& value,
                                          std::int32_t controlType) {
    return addMade(new SettingsField(key, value, controlType));
}

SettingsFieldPtr SettingsRecord::addField(const std::wstring& key, const std::wstring& value,
                                          std::int32_t controlType, const std::wstring& listId) {
    return addMade(new SettingsField(key, value, controlType, listId));
}

SettingsFieldPtr SettingsRecord::addField(const std::wstring& key, const std::wstring& value,
                                          std::int32_t controlType, std::int32_t maxLen,
                                          std::int32_t textType, std::int32_t coefficientLoadType) {
    return addMade(
        new SettingsField(key, value, controlType, ZendalDataNumber4(maxLen), textType, coefficientLoadType));
}

bool SettingsRecord::holdsField(const ZendalDataGuid& key) {
    // The order matters: atKey on an absent key would create the empty entry this test must avoid.
    return containsKey(key) && atKey(key).get() != nullptr;
}

std::wstring SettingsRecord::fieldText(const ZendalDataGuid& key) {
    return atKey(key)->toWideString();
}

void SettingsRecord::setFieldText(const ZendalDataGuid& key, const std::wstring& text) {
    atKey(key)->fromWideString(text);
}

bool SettingsRecord::fieldEquals(const ZendalDataGuid& key, const std::wstring& text) {
    return atKey(key)->toWideString() == text;
}

void SettingsRecord::setFieldControlType(const ZendalDataGuid& key, std::int32_t controlType) {
    atKey(key)->setControlType(controlType);
}

VANTREL_RECORD_LIST_TEMPLATES(, SettingsField);
