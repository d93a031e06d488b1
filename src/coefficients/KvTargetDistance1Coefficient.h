/*
 * Describes the first distance of a pair purely as constant data and takes over the base's
 * constructors, so that those with arguments can be called for this class too.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The first of the two distances of the cycle and spring templates; a height in height mode.
class KvTargetDistance1Coefficient : public KvParameterCoefficient<KvTargetDistance1Coefficient> {
public:
    // Both height texts are the same keys the second distance uses, so the wording for height mode
    // doesn't tell the two apart; the key phrase and class name do.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTargetDistance1Coefficient",
                                                   .keyPhrase = L"CoefTargetDistance1",
                                                   .fullNamePhrase = L"CoefTargetDistance1FullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 33,
                                                   .heightModeLabel = L"CoefTargetHeight",
                                                   .heightModeFullName = L"CoefTargetHeightFullName",
                                                   .renamesValue = true};

    using KvParameterCoefficient::KvParameterCoefficient;
};
