/*
 * Describes a yes-or-no choice that starts as "No", so ending with an error has to be chosen
 * explicitly.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the end-of-test step ends the test with an error.
class KvEndWithErrorCoefficient : public KvParameterCoefficient<KvEndWithErrorCoefficient> {
public:
    // The default is a text phrase, not a bool, and the choices come from the shared kYesNoListId.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvEndWithErrorCoefficient",
                                                   .keyPhrase = L"CoefEndWithError",
                                                   .fullNamePhrase = L"CoefEndWithErrorFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
