/*
 * Describes the two-point option as constant data for the parameter base and adds no code of its
 * own.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring template's two-point option.
class KvTwoPointCoefficient : public KvParameterCoefficient<KvTwoPointCoefficient> {
public:
    // The default is the text 2, where the zeroing check boxes start at 0; the control type
    // differs from theirs too, while textType and length agree.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTwoPointCoefficient",
                                                   .keyPhrase = L"CoefTwoPoint",
                                                   .fullNamePhrase = L"CoefTwoPointFullName",
                                                   .defaultText = L"2",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
