/*
 * Describes the single-speed setting, as opposed to the numbered speeds of templates with two
 * targets; the class itself holds only constants and a reference to its rule.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The crosshead speed of a motion step or template: a number, a test variable or a formula.
class KvSpeedCoefficient : public KvParameterCoefficient<KvSpeedCoefficient> {
public:
    // KvSpeedDiscoveredCoefficient refers to this setting by the key phrase CoefSpeed, so keep
    // both literals equal. Both share textType 16, which keeps the setting and its reported result
    // of one kind.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvSpeedCoefficient",
                                                   .keyPhrase = L"CoefSpeed",
                                                   .fullNamePhrase = L"CoefSpeedFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 16,
                                                   .acceptsFormula = true,
                                                   .renamesValue = true,
                                                   .rule = KvParameterRules::speed};
};
