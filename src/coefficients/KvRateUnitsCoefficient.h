#pragma once

#include "KvDisplayFormatCoefficient.h"

// Whether rates are per second or per minute a test was made with.
class KvRateUnitsCoefficient : public KvDisplayFormatCoefficient<KvRateUnitsCoefficient> {
public:
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvRateUnitsCoefficient",
                                                       .keyPhrase = L"CoefRateUnits",
                                                       .fullNamePhrase = L"CoefRateUnitsFullName",
                                                       .settingKey = L"RateFlag",
                                                       .listId = L"ListIdRate"};
};
