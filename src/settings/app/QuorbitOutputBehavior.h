#pragma once

#include "FixedChoiceRecord.h"

// One way an output follows a press: level or toggle.
class QuorbitOutputBehavior : public FixedChoiceRecord {
public:
    QuorbitOutputBehavior() = default;
    explicit QuorbitOutputBehavior(const ZendalDataGuid& key) : FixedChoiceRecord(key) {}

    std::wstring elementName() const override { return L"QuorbitOutputBehavior"; }
};
