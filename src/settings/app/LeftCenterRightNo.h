#pragma once

#include "ChoiceRecord.h"

// One place of a printed header or footer element (choice list "ListIdLeftCenterRightNo").
class LeftCenterRightNo : public ChoiceRecord {
public:
    LeftCenterRightNo() = default;
    explicit LeftCenterRightNo(const ZendalDataGuid& key) : ChoiceRecord(key) {}

    std::wstring elementName() const override { return L"leftCenterRightNo"; }
};
