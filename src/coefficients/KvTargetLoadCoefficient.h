#pragma once

#include "KvParameterCoefficient.h"

// The load a load step or load template moves to: a number, a test variable or a formula.
class KvTargetLoadCoefficient : public KvParameterCoefficient<KvTargetLoadCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTargetLoadCoefficient",
                                                   .keyPhrase = L"CoefTargetLoad",
                                                   .fullNamePhrase = L"CoefTargetLoadFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 34,
                                                   .renamesValue = true};
};
