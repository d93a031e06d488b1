/*
 * Describes one length parameter through constants alone and leaves its handling to the
 * KvParameterCoefficient base.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The length at which the spring template takes the coils as separated.
class KvSeparatedLengthCoefficient : public KvParameterCoefficient<KvSeparatedLengthCoefficient> {
public:
    // Members not named here, keepsScope among them, take the defaults of KvParameterIdentity.
    // Designated initialisers have to follow the member order of that struct, so a new entry goes
    // in at its declared place.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvSeparatedLengthCoefficient",
                                                   .keyPhrase = L"CoefSeparatedLength",
                                                   .fullNamePhrase = L"CoefSeparatedLengthFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};
};
