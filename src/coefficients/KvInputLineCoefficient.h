/*
 * Describes the awaited input line as a choice from the input lines alone, starting with no line
 * chosen.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The input line a step waits for; "InputLineChooseOne" names none.
class KvInputLineCoefficient : public KvParameterCoefficient<KvInputLineCoefficient> {
public:
    // Code that uses the value has to treat "InputLineChooseOne" as no selection, since a new
    // object starts with it.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvInputLineCoefficient",
                                                   .keyPhrase = L"CoefInputLine",
                                                   .fullNamePhrase = L"CoefInputLineFullName",
                                                   .defaultText = L"InputLineChooseOne",
                                                   .listId = L"ListIdInputLines"};
};
