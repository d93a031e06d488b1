/*
 * Describes the lock as a yes-or-no choice that starts as "No", so a new test definition can be
 * edited.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the test definition is locked against editing.
class KvLockTestCoefficient : public KvParameterCoefficient<KvLockTestCoefficient> {
public:
    // The class only describes the choice and checks nothing itself; code that edits a test has to
    // read this value.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLockTestCoefficient",
                                                   .keyPhrase = L"CoefLockTest",
                                                   .fullNamePhrase = L"CoefLockTestFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
