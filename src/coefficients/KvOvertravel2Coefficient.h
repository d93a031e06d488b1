/*
 * Sets up a text parameter from its row, with validation left to the coefficient base.
 */
#pragma once

#include "KvParameterCoefficient.h"

// How far the pre-test templates may travel past their second target.
class KvOvertravel2Coefficient : public KvParameterCoefficient<KvOvertravel2Coefficient> {
public:
    // This row is separate from that of the first target, so a change to length or kind here does
    // not reach the other one.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOvertravel2Coefficient",
                                                   .keyPhrase = L"CoefOvertravel2",
                                                   .fullNamePhrase = L"CoefOvertravel2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};
};
