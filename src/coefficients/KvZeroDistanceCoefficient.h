/*
 * Describes the distance zeroing check box as constant data for the parameter base and adds no
 * code of its own.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' check box for zeroing the distance.
class KvZeroDistanceCoefficient : public KvParameterCoefficient<KvZeroDistanceCoefficient> {
public:
    // Default, length, control and text type are the same as for the load zeroing check box, so
    // the two behave alike as long as both are changed together.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvZeroDistanceCoefficient",
                                                   .keyPhrase = L"CoefZeroDistance",
                                                   .fullNamePhrase = L"CoefZeroDistanceFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 18,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
