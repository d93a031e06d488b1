/*
 * Describes one load parameter by constants only; the KvParameterCoefficient base does the rest.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load at which the spring template takes the spring as solid.
class KvSolidLoadCoefficient : public KvParameterCoefficient<KvSolidLoadCoefficient> {
public:
    // Its textType is 1, where the length and position parameters of the spring template use 2, so
    // the identities are not interchangeable even though maxLen and controlType agree.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvSolidLoadCoefficient",
                                                   .keyPhrase = L"CoefSolidLoad",
                                                   .fullNamePhrase = L"CoefSolidLoadFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
