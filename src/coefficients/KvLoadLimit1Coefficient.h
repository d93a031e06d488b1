/*
 * Describes the first pre-test load limit, the load counterpart of KvDistanceLimit1Coefficient
 * with the same default and length.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load limit of the pre-test templates towards their first target.
class KvLoadLimit1Coefficient : public KvParameterCoefficient<KvLoadLimit1Coefficient> {
public:
    // Text type 1 instead of 2 is the only setting that differs from the distance limit, apart
    // from the name and phrases.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLoadLimit1Coefficient",
                                                   .keyPhrase = L"CoefLoadLimit1",
                                                   .fullNamePhrase = L"CoefLoadLimit1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
