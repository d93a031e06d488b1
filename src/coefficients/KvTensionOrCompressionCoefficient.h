/*
 * Describes the choice of load direction as constant data for the parameter base, with a list to
 * choose from.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether a generic template pulls or pushes.
class KvTensionOrCompressionCoefficient : public KvParameterCoefficient<KvTensionOrCompressionCoefficient> {
public:
    // The default is stored as a word, not as a position in the list, so the spelling of Tension
    // is part of the data.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTensionOrCompressionCoefficient",
                                                   .keyPhrase = L"CoefTensionOrCompression",
                                                   .fullNamePhrase = L"CoefTensionOrCompressionFullName",
                                                   .defaultText = L"Tension",
                                                   .listId = L"ListIdNegativeLoad",
                                                   .keepsScope = false};
};
