/*
 * Describes the cycle count as a typed number with separate length limits for entry and for
 * reading stored tests.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The cycle count of the cycle template; stored tests widen its field to 12.
class KvCountCoefficient : public KvParameterCoefficient<KvCountCoefficient> {
public:
    // A stored count of 100000 has six characters, too long for maxLen but within readMaxLen.
    // Lowering readMaxLen to match maxLen would leave no room for it.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvCountCoefficient",
                                                   .keyPhrase = L"CoefCount",
                                                   .fullNamePhrase = L"CoefCountFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 1,
                                                   .textType = 8,
                                                   .rule = KvParameterRules::unchangedValidity,
                                                   .readMaxLen = 12};
};
