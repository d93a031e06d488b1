#pragma once

#include "ChoiceRecord.h"

// A choice record of the fixed choice catalogues that the settings pages find by list id (line states,
// output behaviour and start-up, release-note filters, feature categories, directions): its shown name
// takes up to 500 characters, and its key is the value of its first field.
class FixedChoiceRecord : public ChoiceRecord {
public:
    static constexpr std::int32_t kNameMaxLen = 500;

    FixedChoiceRecord() = default;
    explicit FixedChoiceRecord(const ZendalDataGuid& key);

    // A record without fields throws BaseException "at() INDEX OUT OF RANGE".
    ZendalDataGuid recordKey() override;
};
