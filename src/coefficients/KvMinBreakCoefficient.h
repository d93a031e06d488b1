#pragma once

#include "KvParameterCoefficient.h"

// The load the specimen must have reached before a drop counts as a break.
class KvMinBreakCoefficient : public KvParameterCoefficient<KvMinBreakCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMinBreakCoefficient",
                                                   .keyPhrase = L"CoefMinBreak",
                                                   .fullNamePhrase = L"CoefMinBreakFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
