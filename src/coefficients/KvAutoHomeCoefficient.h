/*
 * Defines a yes-or-no parameter by its identity record alone; the base template supplies the
 * behaviour.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the stand homes before a run.
class KvAutoHomeCoefficient : public KvParameterCoefficient<KvAutoHomeCoefficient> {
public:
    // Members not named here keep the defaults of KvParameterIdentity; keepsScope is named because
    // this parameter departs from them.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvAutoHomeCoefficient",
                                                   .keyPhrase = L"CoefAutoHome",
                                                   .fullNamePhrase = L"CoefAutoHomeFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId,
                                                   .keepsScope = false};
};
