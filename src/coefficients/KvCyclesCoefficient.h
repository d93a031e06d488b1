/*
 * Describes the precycle count as a typed number that keeps no scope.
 */
#pragma once

#include "KvParameterCoefficient.h"

// How many precycles the spring pre-test template runs.
class KvCyclesCoefficient : public KvParameterCoefficient<KvCyclesCoefficient> {
public:
    // maxLen allows six characters, so 999999 fits, one digit more than KvCountCoefficient takes.
    // No listId is given because the number is typed, not chosen.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvCyclesCoefficient",
                                                   .keyPhrase = L"CoefCycles",
                                                   .fullNamePhrase = L"CoefCyclesFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 6,
                                                   .controlType = 1,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
