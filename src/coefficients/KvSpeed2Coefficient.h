/*
 * Describes the second speed setting of a template, formula-capable and checked by a rule that is
 * named in the constants instead of by an override.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The speed of the cycle and spring templates towards their second target.
class KvSpeed2Coefficient : public KvParameterCoefficient<KvSpeed2Coefficient> {
public:
    // The key phrase CoefSpeed2 is repeated as the templateKey of KvSpeedDiscovered2Coefficient;
    // if only one of them changed, the result would name a setting that no longer exists under
    // that key.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvSpeed2Coefficient",
                                                   .keyPhrase = L"CoefSpeed2",
                                                   .fullNamePhrase = L"CoefSpeed2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 16,
                                                   .acceptsFormula = true,
                                                   .renamesValue = true,
                                                   .rule = KvParameterRules::secondSpeed};
};
