#pragma once

#include "SettingsRecord.h"

// One entry of a fixed choice list: "cId", the key that a setting choosing it stores, and "cName", the
// key's phrase in the language current when the record is made.
class ChoiceRecord : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    ChoiceRecord() = default;
    explicit ChoiceRecord(const ZendalDataGuid& key);
};
