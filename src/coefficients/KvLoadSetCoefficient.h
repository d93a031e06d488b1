/*
 * Describes the load-set option with the same settings as KvLoadOrDistanceCoefficient, under its
 * own class name and phrases.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring pre-test template's load-set option.
class KvLoadSetCoefficient : public KvParameterCoefficient<KvLoadSetCoefficient> {
public:
    // "0" is the starting text, so code that compares the value has to compare with that text, not
    // with "No" as in the yes-or-no choices.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLoadSetCoefficient",
                                                   .keyPhrase = L"CoefLoadSet",
                                                   .fullNamePhrase = L"CoefLoadSetFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
