#pragma once

#include "FixedChoiceRecord.h"

// One state of a stand line, as an input is waited for or an output set.
class QuorbitOutputActive : public FixedChoiceRecord {
public:
    QuorbitOutputActive() = default;
    explicit QuorbitOutputActive(const ZendalDataGuid& key) : FixedChoiceRecord(key) {}

    std::wstring elementName() const override { return L"QuorbitOutputActive"; }
};
