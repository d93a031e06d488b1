/*
 * Describes the active level as a choice from a list, starting with active high.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The line state that counts as active: high or low.
class KvIOStateCoefficient : public KvParameterCoefficient<KvIOStateCoefficient> {
public:
    // The list is named by a GUID in text form, not by a "ListId" phrase as in KvIOCoefficient, so
    // a search for such phrases will not find it.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvIOStateCoefficient",
                                                   .keyPhrase = L"CoefIOState",
                                                   .fullNamePhrase = L"CoefIOStateFullName",
                                                   .defaultText = L"OutputActiveHigh",
                                                   .listId = L"54E30EDF-048F-4B72-9433-0C4ECFC64FDB"};
};
