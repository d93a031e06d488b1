#pragma once

#include "KvDisplayFormatCoefficient.h"

// The distance unit a test was made with; its full name is the creator's (the height wording in height
// mode), a new default object takes "CoefDistanceUnitsFullName".
class KvDistanceUnitsCoefficient : public KvDisplayFormatCoefficient<KvDistanceUnitsCoefficient> {
public:
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvDistanceUnitsCoefficient",
                                                       .keyPhrase = L"CoefDistanceUnits",
                                                       .fullNamePhrase = L"CoefDistanceUnitsFullName",
                                                       .settingKey = L"DistanceFlag",
                                                       .listId = L"ListIdDistance"};
    using KvDisplayFormatCoefficient::KvDisplayFormatCoefficient;
};
