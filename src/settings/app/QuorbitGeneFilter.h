/*
 * Gives FixedChoiceRecord its own type and element name; the key passes straight to the base.
 */
#pragma once

#include "FixedChoiceRecord.h"

// One feature category.
class QuorbitGeneFilter : public FixedChoiceRecord {
public:
    QuorbitGeneFilter() = default;
    explicit QuorbitGeneFilter(const ZendalDataGuid& key) : FixedChoiceRecord(key) {}

    std::wstring elementName() const override { return L"QuorbitGeneFilter"; }
};
