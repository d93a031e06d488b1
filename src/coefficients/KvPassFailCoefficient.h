#pragma once

#include "KvParameterCoefficient.h"

// The translated pass or fail text the run results write; no step makes one.
class KvPassFailCoefficient : public KvParameterCoefficient<KvPassFailCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPassFailCoefficient",
                                                   .keyPhrase = L"CoefPassFailCoefficient",
                                                   .fullNamePhrase = L"CoefPassFailCoefficientFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .keepsScope = false};
};
