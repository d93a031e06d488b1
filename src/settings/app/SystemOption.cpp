/*
 * Fills an option record with its key, name and state; isOn later reads the state field back, so a
 * default-made record needs its fields loaded first.
 */
#include "SystemOption.h"

SystemOption::SystemOption(const ZendalDataGuid& key, const std::wstring& name, const std::wstring& enabled) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"SystemOptionName", name, 1, 16, 0, 0);
    addField(L"SystemOptionEnabled", enabled, 5, kYesNoListId);
}

bool SystemOption::isOn() {
    return fieldEquals(L"SystemOptionEnabled", L"Yes");
}
