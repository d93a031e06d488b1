/*
 * Sets up a whole-number parameter that may stay unset and is otherwise held within bounds by the
 * slope-points rule.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The fewest points a slope fit takes.
class KvMinPtsForSlopeCoefficient : public KvParameterCoefficient<KvMinPtsForSlopeCoefficient> {
public:
    // The rule writes the nearest bound for a set value outside 2 to 10000: 1 becomes 2 and 20000
    // becomes 10000.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMinPtsForSlopeCoefficient",
                                                   .keyPhrase = L"CoefMinPtsForSlope",
                                                   .fullNamePhrase = L"CoefMinPtsForSlopeFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 8,
                                                   .rule = KvParameterRules::slopePoints};

    using KvParameterCoefficient::KvParameterCoefficient;
};
