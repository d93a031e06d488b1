/*
 * Describes a limit that carries two sets of phrases, one for distance and one for height mode,
 * and inherits the base constructors so that a creator can pass arguments to them.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance beyond which a step stops the stand; a height limit in height mode.
class KvDistanceLimitCoefficient : public KvParameterCoefficient<KvDistanceLimitCoefficient> {
public:
    // The two heightMode members hold the height wording. KvDistanceLimit1Coefficient and
    // KvDistanceLimit2Coefficient name neither, so those two keep the defaults there.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDistanceLimitCoefficient",
                                                   .keyPhrase = L"CoefDistanceLimit",
                                                   .fullNamePhrase = L"CoefDistanceLimitFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2,
                                                   .heightModeLabel = L"CoefHeightLimit",
                                                   .heightModeFullName = L"CoefHeightLimitFullName"};

    using KvParameterCoefficient::KvParameterCoefficient;
};
