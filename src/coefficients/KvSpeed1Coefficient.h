/*
 * Describes a speed setting that may hold a formula, with its checking handed to a function from
 * KvParameterRules.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The speed of the cycle template towards its first target.
class KvSpeed1Coefficient : public KvParameterCoefficient<KvSpeed1Coefficient> {
public:
    // KvSpeedDiscovered1Coefficient names this key phrase in its templateKey, so the two literals
    // have to change together. Formula support and renaming are separate flags here, unlike in
    // KvSpecimenIdentity, where acceptsFormula governs both.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvSpeed1Coefficient",
                                                   .keyPhrase = L"CoefSpeed1",
                                                   .fullNamePhrase = L"CoefSpeed1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 16,
                                                   .acceptsFormula = true,
                                                   .renamesValue = true,
                                                   .rule = KvParameterRules::secondSpeed};
};
