/*
 * Gives KvParameterCoefficient the constants of a peak index, which starts unset and has its range
 * kept by a shared rule, and takes over the base constructors.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// Which peak of the curve the data step reports; it takes the percent editor.
class KvPeakNumberCoefficient : public KvParameterCoefficient<KvPeakNumberCoefficient> {
public:
    // The rule leaves an unset value alone and brings a set one to a whole number of at least 1,
    // so 0 becomes 1.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPeakNumberCoefficient",
                                                   .keyPhrase = L"CoefPeakNumber",
                                                   .fullNamePhrase = L"CoefPeakNumberFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 14,
                                                   .rule = KvParameterRules::peakNumber};

    using KvParameterCoefficient::KvParameterCoefficient;
};
