/*
 * Describes a load value that starts unset, using only the constants handed to
 * KvParameterCoefficient.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load the preset step sets the readout to.
class KvPresetLoadCoefficient : public KvParameterCoefficient<KvPresetLoadCoefficient> {
public:
    // The starting text is the shared not-set marker and not "0", so an untouched preset can be
    // told from a preset to zero.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPresetLoadCoefficient",
                                                   .keyPhrase = L"CoefPresetLoad",
                                                   .fullNamePhrase = L"CoefPresetLoadFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
