/*
 * Describes the extensometer limit with the same entry settings as the distance limits, and
 * inherits the base constructors so that a creator can pass its own arguments.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The extensometer reading at which a distance step stops.
class KvExtensometerLimitCoefficient : public KvParameterCoefficient<KvExtensometerLimitCoefficient> {
public:
    // Text type 2 is shared with the distance limits and the free distance, while the load limits
    // use 1.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvExtensometerLimitCoefficient",
                                                   .keyPhrase = L"CoefExtensometerLimit",
                                                   .fullNamePhrase = L"CoefExtensometerLimitFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};

    using KvParameterCoefficient::KvParameterCoefficient;
};
