/*
 * Describes a distance value that starts unset and carries a second pair of phrases for height
 * mode.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance the preset step sets the readout to; a height in height mode.
class KvPresetDistanceCoefficient : public KvParameterCoefficient<KvPresetDistanceCoefficient> {
public:
    // Text type 2 is one that KvScope::boundUnitsId pairs with the DistanceFlag unit. The height
    // phrases stand beside the ordinary ones, and the text type is given once for both.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPresetDistanceCoefficient",
                                                   .keyPhrase = L"CoefPresetDistance",
                                                   .fullNamePhrase = L"CoefPresetDistanceFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2,
                                                   .heightModeLabel = L"CoefPresetHeight",
                                                   .heightModeFullName = L"CoefPresetHeightFullName"};
};
