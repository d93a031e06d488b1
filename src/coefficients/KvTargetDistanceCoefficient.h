/*
 * Describes a single target distance as constant data for the parameter base, whose constructors
 * it inherits so that those taking arguments stay usable here.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance a distance step or template moves to; in height mode it reads as a height.
class KvTargetDistanceCoefficient : public KvParameterCoefficient<KvTargetDistanceCoefficient> {
public:
    // The height texts are shared with the two numbered distances, so a new wording under these
    // keys shows for all three. The default is the common unset text, not a number such as 0.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTargetDistanceCoefficient",
                                                   .keyPhrase = L"CoefTargetDistance",
                                                   .fullNamePhrase = L"CoefTargetDistanceFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 33,
                                                   .heightModeLabel = L"CoefTargetHeight",
                                                   .heightModeFullName = L"CoefTargetHeightFullName",
                                                   .renamesValue = true};

    using KvParameterCoefficient::KvParameterCoefficient;
};
