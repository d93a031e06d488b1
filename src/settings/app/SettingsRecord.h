#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <cstdint>
#include <string>

using SettingsField = ZendalDataUnicodeStringByCoalition;
using SettingsFieldPtr = SmartCountedPtr<ZendalDataUnicodeStringByCoalition>;

// One settings record: its fields keyed by field name, in the order they were added, saved as one
// element with its own module version. A record made with the default constructor has no fields; that
// is how the list template makes the records it loads from the settings file. A catalogue's record adds
// its fields in its own constructor with the addField forms, which mirror the three field constructors.
//
// Field lookups go through the keyed list (`atKey`): a key that is not there answers an empty pointer
// and leaves an empty entry under it, and dereferencing the empty pointer throws BaseException
// "operator->() NULL PTR" naming the field class. That is how the getters of every catalogue fail.
class SettingsRecord
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SettingsFieldPtr, SettingsField> {
public:
    SettingsRecord() = default;

    // Key, value and field kind; maxLen and textType 0, so the saved form always carries both.
    SettingsFieldPtr addField(const std::wstring& key, const std::wstring& value, std::int32_t controlType);
    // As above, with the key of the field's choice list.
    SettingsFieldPtr addField(const std::wstring& key, const std::wstring& value, std::int32_t controlType,
                              const std::wstring& listId);
    // Key, value, field kind, the longest text the edit box takes, its editor and load type.
    SettingsFieldPtr addField(const std::wstring& key, const std::wstring& value, std::int32_t controlType,
                              std::int32_t maxLen, std::int32_t textType, std::int32_t coefficientLoadType);

    // True when a field is stored under the key; asking leaves no entry behind.
    bool holdsField(const ZendalDataGuid& key);

    // The value text of a field; a missing field throws.
    std::wstring fieldText(const ZendalDataGuid& key);
    void setFieldText(const ZendalDataGuid& key, const std::wstring& text);
    // Exact comparison: same length, same UTF-16 units, no case folding, no trimming.
    bool fieldEquals(const ZendalDataGuid& key, const std::wstring& text);
    void setFieldControlType(const ZendalDataGuid& key, std::int32_t controlType);

private:
    SettingsFieldPtr addMade(SettingsField* field);
};

// Made once, in SettingsRecord.cpp, for every record class.
VANTREL_RECORD_LIST_TEMPLATES(extern, SettingsField);
