/*
 * Describes a rate that starts at "100" and names the rule that moves it to a supported one.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// Samples per second of a run, one of the rates the controller supports.
class KvSamplingRateCoefficient : public KvParameterCoefficient<KvSamplingRateCoefficient> {
public:
    // The default needs to be a rate the rule accepts, or the first check would change it.
    // textType and readTextType carry the same number, so a change to one calls for a look at the
    // other.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvSamplingRateCoefficient",
                                                   .keyPhrase = L"CoefSamplingRate",
                                                   .fullNamePhrase = L"CoefSamplingRateFullName",
                                                   .defaultText = L"100",
                                                   .maxLen = 8,
                                                   .controlType = 1,
                                                   .textType = 13,
                                                   .keepsScope = false,
                                                   .rule = KvParameterRules::samplingRate,
                                                   .readTextType = 13};
};
