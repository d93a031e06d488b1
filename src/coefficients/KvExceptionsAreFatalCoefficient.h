/*
 * Describes a yes-or-no choice that starts as "Yes", so a new object treats step exceptions as
 * fatal until someone changes it.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether a step exception ends the test.
class KvExceptionsAreFatalCoefficient : public KvParameterCoefficient<KvExceptionsAreFatalCoefficient> {
public:
    // The list is the one KvEndWithErrorCoefficient uses, but the default is the opposite phrase.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvExceptionsAreFatalCoefficient",
                                                   .keyPhrase = L"CoefExceptionsAreFatal",
                                                   .fullNamePhrase = L"CoefExceptionsAreFatalFullName",
                                                   .defaultText = L"Yes",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
