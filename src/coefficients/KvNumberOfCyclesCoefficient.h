/*
 * Sets up a parameter that takes a number or a formula, loses its step scope and is checked by the
 * count rule.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// How often a cycle step repeats its steps: a whole number or a formula.
class KvNumberOfCyclesCoefficient : public KvParameterCoefficient<KvNumberOfCyclesCoefficient> {
public:
    // The rule clamps a number to 2 through 1000, so 1 becomes 2, but leaves formula text alone.
    // readTextType restores kind 40 on a field that was read from storage.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvNumberOfCyclesCoefficient",
                                                   .keyPhrase = L"CoefNumberOfCycles",
                                                   .fullNamePhrase = L"CoefNumberOfCyclesFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 6,
                                                   .controlType = 1,
                                                   .textType = 40,
                                                   .keepsScope = false,
                                                   .rule = KvParameterRules::count,
                                                   .readTextType = 40};
};
