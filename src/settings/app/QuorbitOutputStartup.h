#pragma once

#include "FixedChoiceRecord.h"

// One state of an output at start-up: low, high or as last left.
class QuorbitOutputStartup : public FixedChoiceRecord {
public:
    QuorbitOutputStartup() = default;
    explicit QuorbitOutputStartup(const ZendalDataGuid& key) : FixedChoiceRecord(key) {}

    std::wstring elementName() const override { return L"QuorbitOutputStartup"; }
};
