/*
 * Keeps the class and its description available for stored tests, and inherits the base
 * constructors next to the default one.
 */
#pragma once

#include "KvParameterCoefficient.h"

// An enter-distance option that only stored tests still hold; no step makes one.
class KvEnterDistanceCoefficient : public KvParameterCoefficient<KvEnterDistanceCoefficient> {
public:
    // Default "0", length 5, control type 17 and text type 8 are the same set that
    // KvLoadOrDistanceCoefficient and KvLoadSetCoefficient use. The default is text, so it needs
    // the quotes.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvEnterDistanceCoefficient",
                                                   .keyPhrase = L"CoefEnterDistance",
                                                   .fullNamePhrase = L"CoefEnterDistanceFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};

    using KvParameterCoefficient::KvParameterCoefficient;
};
