#pragma once

#include "ChoiceRecord.h"

// One place of the part view on a printout (choice list "ListIdTopBottomNo").
class TopBottomNo : public ChoiceRecord {
public:
    TopBottomNo() = default;
    explicit TopBottomNo(const ZendalDataGuid& key) : ChoiceRecord(key) {}

    std::wstring elementName() const override { return L"topBottomNo"; }
};
