/*
 * Provides an option value without step scope, described entirely by its row.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring template's one-point option.
class KvOnePointCoefficient : public KvParameterCoefficient<KvOnePointCoefficient> {
public:
    // The initial choice is "2", not "0". With no rule named, the base validate decides and
    // hasLimits answers false.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOnePointCoefficient",
                                                   .keyPhrase = L"CoefOnePoint",
                                                   .fullNamePhrase = L"CoefOnePointFullName",
                                                   .defaultText = L"2",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
