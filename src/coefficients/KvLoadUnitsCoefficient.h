/*
 * Describes the load unit as a display-format value, tied to the "LoadFlag" setting and a list of
 * units.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The load unit a test was made with.
class KvLoadUnitsCoefficient : public KvDisplayFormatCoefficient<KvLoadUnitsCoefficient> {
public:
    // It is the load counterpart of KvDistanceUnitsCoefficient, which pairs "DistanceFlag" with
    // "ListIdDistance" in the same way.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvLoadUnitsCoefficient",
                                                       .keyPhrase = L"CoefLoadUnits",
                                                       .fullNamePhrase = L"CoefLoadUnitsFullName",
                                                       .settingKey = L"LoadFlag",
                                                       .listId = L"ListIdLoad"};
};
