/*
 * Defines a typed-in percentage parameter by its identity record, which also names the rule
 * applied to it.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The drop from the peak, in percent, at which a step counts the specimen as broken.
class KvBreakPercentCoefficient : public KvParameterCoefficient<KvBreakPercentCoefficient> {
public:
    // The default is the not-set mark, so a percentage nobody has entered differs from 0. The rule
    // is the shared percent one, which keeps percentage parameters alike.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvBreakPercentCoefficient",
                                                   .keyPhrase = L"CoefBreakPercent",
                                                   .fullNamePhrase = L"CoefBreakPercentFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 6,
                                                   .controlType = 1,
                                                   .textType = 14,
                                                   .rule = KvParameterRules::percent};
};
