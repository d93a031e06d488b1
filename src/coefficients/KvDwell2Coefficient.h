/*
 * Mirrors KvDwell1Coefficient for the second target, with its own class name and phrases and the
 * same dwell rule.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How long the cycle template waits at its second target, in seconds.
class KvDwell2Coefficient : public KvParameterCoefficient<KvDwell2Coefficient> {
public:
    // Both dwell classes refer to the one KvParameterRules::dwell, so a change to that rule
    // reaches both, while length and types are written out in each class and must be kept equal by
    // hand.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDwell2Coefficient",
                                                   .keyPhrase = L"CoefDwell2",
                                                   .fullNamePhrase = L"CoefDwell2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 12,
                                                   .controlType = 1,
                                                   .textType = 3,
                                                   .rule = KvParameterRules::dwell};
};
