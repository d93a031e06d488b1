/*
 * Defines a choice record whose key handling comes from FixedChoiceRecord; only the element name
 * is its own.
 */
#pragma once

#include "FixedChoiceRecord.h"

// One direction: incoming or outgoing.
class QuorbitDirection : public FixedChoiceRecord {
public:
    QuorbitDirection() = default;
    explicit QuorbitDirection(const ZendalDataGuid& key) : FixedChoiceRecord(key) {}

    std::wstring elementName() const override { return L"QuorbitDirection"; }
};
