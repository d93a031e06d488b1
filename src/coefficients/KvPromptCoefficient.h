#pragma once

#include "KvParameterCoefficient.h"

// The text a comment, ask or tell step shows the operator.
class KvPromptCoefficient : public KvParameterCoefficient<KvPromptCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPromptCoefficient",
                                                   .keyPhrase = L"CoefPrompt",
                                                   .fullNamePhrase = L"CoefPromptFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 100};
};
