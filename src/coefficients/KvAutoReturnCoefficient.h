/*
 * Defines a yes-or-no parameter, starting at "No", through an identity record that the base
 * template works from.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the stand returns to its start after a run.
class KvAutoReturnCoefficient : public KvParameterCoefficient<KvAutoReturnCoefficient> {
public:
    // Designated initialisers must follow the member order of KvParameterIdentity, so a new entry
    // goes in at its declared place.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvAutoReturnCoefficient",
                                                   .keyPhrase = L"CoefAutoReturn",
                                                   .fullNamePhrase = L"CoefAutoReturnFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
