/*
 * Describes the second load of a pair as constant data for the parameter base and adds no code of
 * its own.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The second of the two loads the cycle and spring templates move between.
class KvTargetLoad2Coefficient : public KvParameterCoefficient<KvTargetLoad2Coefficient> {
public:
    // All but the class name, key phrase and full name equals the first load, so a change to one
    // usually has to be made in both.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTargetLoad2Coefficient",
                                                   .keyPhrase = L"CoefTargetLoad2",
                                                   .fullNamePhrase = L"CoefTargetLoad2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 34,
                                                   .renamesValue = true};
};
