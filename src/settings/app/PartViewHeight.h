#pragma once

#include "ChoiceRecord.h"

// One height of the printed part view (choice list "ListIdPartViewHeight").
class PartViewHeight : public ChoiceRecord {
public:
    PartViewHeight() = default;
    explicit PartViewHeight(const ZendalDataGuid& key) : ChoiceRecord(key) {}

    std::wstring elementName() const override { return L"partViewHeight"; }
};
