/*
 * Describes the batch boundary as a short entry of length 4, checked by a rule of its own rather
 * than by the duration or dwell rules.
 */
#pragma once

#include "KvParameterCoefficient.h"
#include "KvParameterRules.h"

// The last step that runs once per batch; its phrases have no "Coef" prefix.
class KvLastBatchStepCoefficient : public KvParameterCoefficient<KvLastBatchStepCoefficient> {
public:
    // The full name phrase contains "No" before "FullName", so it cannot be formed by adding
    // "FullName" to keyPhrase, as works for most neighbouring classes.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLastBatchStepCoefficient",
                                                   .keyPhrase = L"LastBatchStep",
                                                   .fullNamePhrase = L"LastBatchStepNoFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 4,
                                                   .textType = 8,
                                                   .keepsScope = false,
                                                   .rule = KvParameterRules::lastBatchStep};
};
