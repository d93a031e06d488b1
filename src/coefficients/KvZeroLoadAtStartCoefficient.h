/*
 * Describes a yes-or-no choice about zeroing the load as constant data for the parameter base.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the spring pre-test template zeroes the load at its start.
class KvZeroLoadAtStartCoefficient : public KvParameterCoefficient<KvZeroLoadAtStartCoefficient> {
public:
    // The value is the word Yes, not the 0 the zeroing check boxes start with, so code reading it
    // can't treat the two kinds alike.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvZeroLoadAtStartCoefficient",
                                                   .keyPhrase = L"CoefZeroLoadAtStart",
                                                   .fullNamePhrase = L"CoefZeroLoadAtStartFullName",
                                                   .defaultText = L"Yes",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
