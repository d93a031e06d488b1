/*
 * Describes the first load of a pair as constant data for the parameter base and adds no code of
 * its own.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The first of the two loads the cycle and spring templates move between.
class KvTargetLoad1Coefficient : public KvParameterCoefficient<KvTargetLoad1Coefficient> {
public:
    // Length and control type match the target distances, but textType is 34 where they have 33,
    // and the height texts are left at their defaults.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTargetLoad1Coefficient",
                                                   .keyPhrase = L"CoefTargetLoad1",
                                                   .fullNamePhrase = L"CoefTargetLoad1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 34,
                                                   .renamesValue = true};
};
