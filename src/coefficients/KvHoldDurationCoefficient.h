/*
 * Describes the hold time with the same phrases, default, length and duration rule as
 * KvDurationCoefficient, as a separate class with its own class name.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How long a hold step keeps its load or distance; same key as the step duration.
class KvHoldDurationCoefficient : public KvParameterCoefficient<KvHoldDurationCoefficient> {
public:
    // Here afterReadTextType is set to 38, where KvDurationCoefficient sets readTextType. The two
    // members are distinct, so the identities are not interchangeable even though their keyPhrase
    // is equal.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvHoldDurationCoefficient",
                                                   .keyPhrase = L"CoefDuration",
                                                   .fullNamePhrase = L"CoefDurationFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 12,
                                                   .controlType = 1,
                                                   .textType = 38,
                                                   .rule = KvParameterRules::duration,
                                                   .readMaxLen = 12,
                                                   .afterReadTextType = 38};
};
