/*
 * Describes the extensometer requirement as a choice from a list, held as a phrase and starting
 * with "ExtensometerNo".
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether and which extensometer the sample step expects.
class KvExtensometerCoefficient : public KvParameterCoefficient<KvExtensometerCoefficient> {
public:
    // The default is "ExtensometerNo" although the list id ends in "WithAny";
    // KvLoadCellCoefficient, with a similar list id, starts from its "Any" phrase instead.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvExtensometerCoefficient",
                                                   .keyPhrase = L"CoefExtensometer",
                                                   .fullNamePhrase = L"CoefExtensometerFullName",
                                                   .defaultText = L"ExtensometerNo",
                                                   .listId = L"ListExtensometerWithAny",
                                                   .keepsScope = false};
};
