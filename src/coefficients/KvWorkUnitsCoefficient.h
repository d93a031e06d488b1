/*
 * Ties a test's work unit to the shared display format base through a constant identity and adds
 * no code.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The work unit a test was made with.
class KvWorkUnitsCoefficient : public KvDisplayFormatCoefficient<KvWorkUnitsCoefficient> {
public:
    // Unlike the stress and strain units, this leaves canBeDataViewColumn at its default.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvWorkUnitsCoefficient",
                                                       .keyPhrase = L"CoefWorkUnits",
                                                       .fullNamePhrase = L"CoefWorkUnitsFullName",
                                                       .settingKey = L"WorkFlag",
                                                       .listId = L"ListIdWork"};
};
