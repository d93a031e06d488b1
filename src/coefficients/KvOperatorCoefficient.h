/*
 * Provides an option value that starts at "0" and has its scopes cleared by the base constructor.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' option of asking for the operator.
class KvOperatorCoefficient : public KvParameterCoefficient<KvOperatorCoefficient> {
public:
    // The controlType reaches the field as given because the row names no list; a listId would
    // override it.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOperatorCoefficient",
                                                   .keyPhrase = L"CoefOperator",
                                                   .fullNamePhrase = L"CoefOperatorFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 18,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
