/*
 * Describes the second distance of a pair as constant data, and inherits the base's constructors
 * so that it can be built with the same arguments as the first.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The second of the two distances of the cycle and spring templates; a height in height mode.
class KvTargetDistance2Coefficient : public KvParameterCoefficient<KvTargetDistance2Coefficient> {
public:
    // Apart from the class name, key phrase and full name, each value equals that of the first
    // distance; change length, control or text type in both to keep the pair alike.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTargetDistance2Coefficient",
                                                   .keyPhrase = L"CoefTargetDistance2",
                                                   .fullNamePhrase = L"CoefTargetDistance2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 33,
                                                   .heightModeLabel = L"CoefTargetHeight",
                                                   .heightModeFullName = L"CoefTargetHeightFullName",
                                                   .renamesValue = true};

    using KvParameterCoefficient::KvParameterCoefficient;
};
