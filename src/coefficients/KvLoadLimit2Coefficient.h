/*
 * Describes the second pre-test load limit, separate from the first so that each target can have
 * its own value.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load limit of the pre-test templates towards their second target.
class KvLoadLimit2Coefficient : public KvParameterCoefficient<KvLoadLimit2Coefficient> {
public:
    // The settings repeat those of KvLoadLimit1Coefficient; nothing ties the two together, so a
    // change meant for both has to be made twice.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLoadLimit2Coefficient",
                                                   .keyPhrase = L"CoefLoadLimit2",
                                                   .fullNamePhrase = L"CoefLoadLimit2FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
