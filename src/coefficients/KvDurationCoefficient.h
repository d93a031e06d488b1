/*
 * Describes the step duration as an entry checked by the duration rule, with its own length and
 * text type for reading besides the normal ones.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How long a cycle or tell step lasts, in seconds or as a formula.
class KvDurationCoefficient : public KvParameterCoefficient<KvDurationCoefficient> {
public:
    // The read pair repeats the normal pair, 12 and 38, so a change to one of them has to consider
    // the other. KvHoldDurationCoefficient uses the same key with a different read setup.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDurationCoefficient",
                                                   .keyPhrase = L"CoefDuration",
                                                   .fullNamePhrase = L"CoefDurationFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 12,
                                                   .controlType = 1,
                                                   .textType = 38,
                                                   .rule = KvParameterRules::duration,
                                                   .readMaxLen = 12,
                                                   .readTextType = 38};
};
