/*
 * Describes a mass value that starts unset, using only the constants handed to
 * KvParameterCoefficient.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The mass the preset step sets the readout to.
class KvPresetMassCoefficient : public KvParameterCoefficient<KvPresetMassCoefficient> {
public:
    // Text type 35 is the one KvScope pairs with the MassFlag unit and channel 7; a load's type 1
    // would select LoadFlag and channel 2.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPresetMassCoefficient",
                                                   .keyPhrase = L"CoefPresetMass",
                                                   .fullNamePhrase = L"CoefPresetMassFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 35};
};
