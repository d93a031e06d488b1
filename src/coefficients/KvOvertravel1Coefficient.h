/*
 * Sets up a text parameter that starts at the unset mark and relies wholly on the base template.
 */
#pragma once

#include "KvParameterCoefficient.h"

// How far the pre-test templates may travel past their first target.
class KvOvertravel1Coefficient : public KvParameterCoefficient<KvOvertravel1Coefficient> {
public:
    // The step scope stays because keepsScope is left at true. No rule bounds the travel, so
    // hasLimits answers false.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOvertravel1Coefficient",
                                                   .keyPhrase = L"CoefOvertravel1",
                                                   .fullNamePhrase = L"CoefOvertravel1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};
};
