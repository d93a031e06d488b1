/*
 * Describes the load cell requirement as a choice from a list, starting with the phrase that
 * accepts any cell.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load cell the test expects: any, or the current one.
class KvLoadCellCoefficient : public KvParameterCoefficient<KvLoadCellCoefficient> {
public:
    // keepsScope is switched off explicitly, as in KvExtensometerCoefficient, while the line
    // choices such as KvInputLineCoefficient leave it at its default.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLoadCellCoefficient",
                                                   .keyPhrase = L"CoefLoadCell",
                                                   .fullNamePhrase = L"CoefLoadCellFullName",
                                                   .defaultText = L"LoadCellAny",
                                                   .listId = L"ListLoadCellWithAny",
                                                   .keepsScope = false};
};
