#pragma once

#include "KvParameterCoefficient.h"

// When the output step fires: always, on a tolerance failure or on a failed test.
class KvOutputTriggerCoefficient : public KvParameterCoefficient<KvOutputTriggerCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOutputTriggerCoefficient",
                                                   .keyPhrase = L"CoefOutputTrigger",
                                                   .fullNamePhrase = L"CoefOutputTriggerFullName",
                                                   .defaultText = L"TriggerAlways",
                                                   .listId = L"ListIdOutputTriggers"};
};
