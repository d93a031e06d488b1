/*
 * Describes the if step's condition as a choice field, with its default and its list given by key.
 */
#pragma once

#include "KvParameterCoefficient.h"

// What the if step tests: true, false or its formula.
class KvConditionCoefficient : public KvParameterCoefficient<KvConditionCoefficient> {
public:
    // defaultText names a choice rather than a display text, so change it together with the list
    // in listId.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvConditionCoefficient",
                                                   .keyPhrase = L"CoefCondition",
                                                   .fullNamePhrase = L"CoefConditionFullName",
                                                   .defaultText = L"ListFormula",
                                                   .listId = L"ListTrueFalseFormula",
                                                   .keepsScope = false};
};
