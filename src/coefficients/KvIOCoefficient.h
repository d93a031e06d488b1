/*
 * Describes the line to test as a choice from a list that covers both inputs and outputs.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The input or output line the if step tests.
class KvIOCoefficient : public KvParameterCoefficient<KvIOCoefficient> {
public:
    // The default "InputLineChooseOne" is the phrase KvInputLineCoefficient also starts with,
    // although the two lists differ.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvIOCoefficient",
                                                   .keyPhrase = L"CoefIO",
                                                   .fullNamePhrase = L"CoefIOFullName",
                                                   .defaultText = L"InputLineChooseOne",
                                                   .listId = L"ListIdInputOrOutputLines"};
};
