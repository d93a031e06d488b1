/*
 * Describes a yes or no choice that starts at "No", using only the constants handed to
 * KvParameterCoefficient.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the sample step asks for the specimen on every run.
class KvPromptOnRunCoefficient : public KvParameterCoefficient<KvPromptOnRunCoefficient> {
public:
    // The default is a literal text and has to agree with an entry of the list named by
    // kYesNoListId.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPromptOnRunCoefficient",
                                                   .keyPhrase = L"CoefPromptOnRun",
                                                   .fullNamePhrase = L"CoefPromptOnRunFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
