/*
 * Describes the fixture length as a typed decimal number and inherits the base constructors, so it
 * can also be built with the arguments they take.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The fixture length the distance datum accounts for; 0 when there is no fixture.
class KvDatumFixtureLengthCoefficient : public KvParameterCoefficient<KvDatumFixtureLengthCoefficient> {
public:
    // The default is written 0.0 and textType is 2, where the whole-number counts use 8. maxLen
    // counts the decimal point too, so 12345.6789 just fits.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDatumFixtureLengthCoefficient",
                                                   .keyPhrase = L"CoefDatumFixtureLength",
                                                   .fullNamePhrase = L"CoefDatumFixtureLengthFullName",
                                                   .defaultText = L"0.0",
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2,
                                                   .keepsScope = false};

    using KvParameterCoefficient::KvParameterCoefficient;
};
