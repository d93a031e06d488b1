/*
 * Differs from KvDistanceLimit1Coefficient only in its class name and two phrases; the default,
 * length, control type and text type are the same.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance limit of the pre-test templates towards their second target.
class KvDistanceLimit2Coefficient : public KvParameterCoefficient<KvDistanceLimit2Coefficient> {
public:
    // className is plain text that the compiler does not compare with the C++ class, so a rename
    // has to be made in both places.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDistanceLimit2Coefficient",
                                                   .keyPhrase = L"CoefDistanceLimit2",
                                                   .fullNamePhrase = L"CoefDistanceLimit2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};
};
