/*
 * Describes the choice between counting cycles and repeating for a time, with counting as the
 * default.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the cycle template counts cycles or repeats for a time.
class KvCycleMethodCoefficient : public KvParameterCoefficient<KvCycleMethodCoefficient> {
public:
    // Set up like KvCycleLimitCoefficient: no scope is kept and the field is keyed by the full
    // name phrase, CoefCycleMethodFullName, not by keyPhrase.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvCycleMethodCoefficient",
                                                   .keyPhrase = L"CoefCycleMethod",
                                                   .fullNamePhrase = L"CoefCycleMethodFullName",
                                                   .defaultText = L"CountChoice",
                                                   .listId = L"ListIdCycleMethod",
                                                   .keepsScope = false,
                                                   .fieldKeyedByFullName = true};
};
