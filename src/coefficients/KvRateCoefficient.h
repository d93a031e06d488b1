/*
 * Describes a rate that starts unset and names the rule that gives it a usable number when
 * checked.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The load rate of the rate steps; an unset rate becomes the slowest one.
class KvRateCoefficient : public KvParameterCoefficient<KvRateCoefficient> {
public:
    // The rate rule writes 0.001 over an empty or unset text and keeps a set value; unlike the
    // speed rule it has no upper bound.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvRateCoefficient",
                                                   .keyPhrase = L"CoefRate",
                                                   .fullNamePhrase = L"CoefRateFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 29,
                                                   .rule = KvParameterRules::rate};
};
