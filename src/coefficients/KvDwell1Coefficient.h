/*
 * Describes the first dwell time as a parameter with the dwell rule; all of its data is fixed at
 * compile time and shared by its objects.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How long the cycle template waits at its first target, in seconds.
class KvDwell1Coefficient : public KvParameterCoefficient<KvDwell1Coefficient> {
public:
    // Length 12 is the same as for KvDurationCoefficient, but the text type is 3 instead of 38 and
    // no separate read members are set.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDwell1Coefficient",
                                                   .keyPhrase = L"CoefDwell1",
                                                   .fullNamePhrase = L"CoefDwell1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 12,
                                                   .controlType = 1,
                                                   .textType = 3,
                                                   .rule = KvParameterRules::dwell};
};
