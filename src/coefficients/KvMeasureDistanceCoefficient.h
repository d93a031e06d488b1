/*
 * Provides an option value without step scope that starts at "0" and can be created with a
 * full-name phrase of the caller's choice.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring template's option of measuring a length; the template passes its phrase.
class KvMeasureDistanceCoefficient : public KvParameterCoefficient<KvMeasureDistanceCoefficient> {
public:
    // The inherited constructor does not suppress the implicit default one, which clone needs for
    // its plain "new Derived".
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMeasureDistanceCoefficient",
                                                   .keyPhrase = L"CoefMeasureDistance",
                                                   .fullNamePhrase = L"CoefMeasureDistanceFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};

    using KvParameterCoefficient::KvParameterCoefficient;
};
