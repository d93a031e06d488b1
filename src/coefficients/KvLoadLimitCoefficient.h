/*
 * Describes the general load limit for steps, with the same settings as the two numbered pre-test
 * limits but its own key.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load beyond which a motion or hold step stops the stand.
class KvLoadLimitCoefficient : public KvParameterCoefficient<KvLoadLimitCoefficient> {
public:
    // Unlike KvDistanceLimitCoefficient, it has no height mode phrases, and the class does not
    // inherit the base constructors.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLoadLimitCoefficient",
                                                   .keyPhrase = L"CoefLoadLimit",
                                                   .fullNamePhrase = L"CoefLoadLimitFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
