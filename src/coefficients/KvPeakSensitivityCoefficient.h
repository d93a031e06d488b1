/*
 * Supplies the names, unset starting text and range rule of a percentage to
 * KvParameterCoefficient, and inherits its constructors.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How large a rise or fall, in percent, counts as a peak.
class KvPeakSensitivityCoefficient : public KvParameterCoefficient<KvPeakSensitivityCoefficient> {
public:
    // The percent rule moves a set value to the nearer bound instead of refusing it: 0.5 becomes 1
    // and 150 becomes 99. An unset value is left alone.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPeakSensitivityCoefficient",
                                                   .keyPhrase = L"CoefPeakSensitivity",
                                                   .fullNamePhrase = L"CoefPeakSensitivityFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 14,
                                                   .rule = KvParameterRules::percent};

    using KvParameterCoefficient::KvParameterCoefficient;
};
