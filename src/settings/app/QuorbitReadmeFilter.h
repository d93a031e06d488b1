#pragma once

#include "FixedChoiceRecord.h"

// One kind of release-note entry, offered beside the release notes; it filters nothing.
class QuorbitReadmeFilter : public FixedChoiceRecord {
public:
    QuorbitReadmeFilter() = default;
    explicit QuorbitReadmeFilter(const ZendalDataGuid& key) : FixedChoiceRecord(key) {}

    std::wstring elementName() const override { return L"QuorbitReadmeFilter"; }
};
