/*
 * Sets up a parameter that starts empty, has no step scope and shares the count rule, which tells
 * formula text from numbers.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How often the loop step runs the whole test: a whole number or a formula.
class KvNumberOfLoopsCoefficient : public KvParameterCoefficient<KvNumberOfLoopsCoefficient> {
public:
    // A number such as 5000 is written back as 1000, the upper bound of the rule. Kind 40 appears
    // twice because building the field and reading a stored one set it separately.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvNumberOfLoopsCoefficient",
                                                   .keyPhrase = L"CoefNumberOfLoops",
                                                   .fullNamePhrase = L"CoefNumberOfLoopsFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 6,
                                                   .controlType = 1,
                                                   .textType = 40,
                                                   .keepsScope = false,
                                                   .rule = KvParameterRules::count,
                                                   .readTextType = 40};
};
