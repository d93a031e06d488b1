/*
 * Sets up a percentage that may stay unset, is bounded by the yield-offset rule and can be given
 * its full-name phrase by the creator.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The offset of the offset-yield line, in percent; its phrases carry "Percent".
class KvOffsetForYieldCoefficient : public KvParameterCoefficient<KvOffsetForYieldCoefficient> {
public:
    // A set value is clamped to 0.1 through 99, so 0 becomes 0.1; the unset default passes through
    // unchanged and counts as valid.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOffsetForYieldCoefficient",
                                                   .keyPhrase = L"CoefPercentOffsetForYield",
                                                   .fullNamePhrase = L"CoefPercentOffsetForYieldFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 14,
                                                   .rule = KvParameterRules::yieldOffset};

    using KvParameterCoefficient::KvParameterCoefficient;
};
