/*
 * Sets up a text parameter from its row alone, starting at the unset mark.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The highest load the spring templates may reach.
class KvMaxLoadCoefficient : public KvParameterCoefficient<KvMaxLoadCoefficient> {
public:
    // Without a listId the base builds a text field; without a rule, validate goes to the
    // coefficient base and hasLimits answers false.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMaxLoadCoefficient",
                                                   .keyPhrase = L"CoefMaxLoad",
                                                   .fullNamePhrase = L"CoefMaxLoadFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
