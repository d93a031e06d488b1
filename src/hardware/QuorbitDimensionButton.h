#pragma once

#include "SettingsRecord.h"

// One behaviour a dimension's button can have: "cId" (its key) and "cName", the key's phrase in the
// language current when the record is made.
class QuorbitDimensionButton : public SettingsRecord {
public:
    // No fields: the record a stored element is read into.
    QuorbitDimensionButton() = default;
    explicit QuorbitDimensionButton(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"QuorbitDimensionButton"; }
};
