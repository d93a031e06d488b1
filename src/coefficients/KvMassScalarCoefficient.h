/*
 * Feeds one constant row to the base template, which builds the text field from it, drops the step
 * scope and hands validation to the mass-scalar rule.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The factor the mass channel is scaled by.
class KvMassScalarCoefficient : public KvParameterCoefficient<KvMassScalarCoefficient> {
public:
    // The rule clamps the number to 0.00001 through 10000, so an entered 0 turns into 0.00001.
    // readTextType repeats kind 13 because readExtraXml puts it on the field whatever kind was
    // stored.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMassScalarCoefficient",
                                                   .keyPhrase = L"CoefMassScalar",
                                                   .fullNamePhrase = L"CoefMassScalarFullName",
                                                   .defaultText = L"1",
                                                   .maxLen = 8,
                                                   .controlType = 1,
                                                   .textType = 13,
                                                   .keepsScope = false,
                                                   .rule = KvParameterRules::massScalar,
                                                   .readTextType = 13};
};
