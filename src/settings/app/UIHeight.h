#pragma once

#include "ChoiceRecord.h"

// One height of the list rows on the screen (choice list "ListIdUIHeight").
class UIHeight : public ChoiceRecord {
public:
    UIHeight() = default;
    explicit UIHeight(const ZendalDataGuid& key) : ChoiceRecord(key) {}

    std::wstring elementName() const override { return L"uiHeight"; }
};
