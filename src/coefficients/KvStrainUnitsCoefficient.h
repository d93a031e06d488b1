/*
 * Ties a test's strain unit to the shared display format base, which gets the class type and a
 * constant identity to work from.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The strain unit a test was made with.
class KvStrainUnitsCoefficient : public KvDisplayFormatCoefficient<KvStrainUnitsCoefficient> {
public:
    // The setting key and list id are plain strings, so a misspelling still compiles; nothing here
    // checks them against the names they refer to.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvStrainUnitsCoefficient",
                                                       .keyPhrase = L"CoefStrainUnits",
                                                       .fullNamePhrase = L"CoefStrainUnitsFullName",
                                                       .settingKey = L"StrainFlag",
                                                       .listId = L"ListIdStrain",
                                                       .canBeDataViewColumn = false};
};
