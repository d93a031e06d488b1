/*
 * Describes the load zeroing check box as constant data for the parameter base and adds no code of
 * its own.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' check box for zeroing the load.
class KvZeroLoadCoefficient : public KvParameterCoefficient<KvZeroLoadCoefficient> {
public:
    // The value starts as the text 0, unlike KvZeroLoadAtStartCoefficient, whose values are words
    // from a list; the two aren't interchangeable.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvZeroLoadCoefficient",
                                                   .keyPhrase = L"CoefZeroLoad",
                                                   .fullNamePhrase = L"CoefZeroLoadFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 18,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
