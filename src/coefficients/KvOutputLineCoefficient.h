/*
 * Provides a choice parameter, which the base template builds as a list field.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The output line the output step drives; "InputLineChooseOne" names none.
class KvOutputLineCoefficient : public KvParameterCoefficient<KvOutputLineCoefficient> {
public:
    // The default has to be a key, not a displayed text, and the listId makes any maxLen or
    // textType here irrelevant.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOutputLineCoefficient",
                                                   .keyPhrase = L"CoefOutputLine",
                                                   .fullNamePhrase = L"CoefOutputLineFullName",
                                                   .defaultText = L"InputLineChooseOne",
                                                   .listId = L"ListIdOutputLines"};
};
