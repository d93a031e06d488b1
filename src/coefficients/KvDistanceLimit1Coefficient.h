/*
 * Describes the first pre-test distance limit as constant data; the behaviour comes from the base
 * template, which receives this class as its argument.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance limit of the pre-test templates towards their first target.
class KvDistanceLimit1Coefficient : public KvParameterCoefficient<KvDistanceLimit1Coefficient> {
public:
    // Designated initializers must follow the member order of KvParameterIdentity, and members not
    // named here keep that struct's defaults.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDistanceLimit1Coefficient",
                                                   .keyPhrase = L"CoefDistanceLimit1",
                                                   .fullNamePhrase = L"CoefDistanceLimit1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};
};
