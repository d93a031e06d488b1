/*
 * Ties a test's stress unit to the shared display format base, supplying only the class type and a
 * constant identity.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The stress unit a test was made with.
class KvStressUnitsCoefficient : public KvDisplayFormatCoefficient<KvStressUnitsCoefficient> {
public:
    // Beyond what the stress decimals set, this names a list; the setting keys differ too, so the
    // unit and its decimals are separate settings.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvStressUnitsCoefficient",
                                                       .keyPhrase = L"CoefStressUnits",
                                                       .fullNamePhrase = L"CoefStressUnitsFullName",
                                                       .settingKey = L"StressFlag",
                                                       .listId = L"ListIdStress",
                                                       .canBeDataViewColumn = false};
};
