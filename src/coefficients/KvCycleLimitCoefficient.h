/*
 * Describes the choice between load and distance targets, with distance as the default and no
 * scope kept.
 */
#pragma once

#include "KvParameterCoefficient.h"

// Whether the cycle template turns at load or at distance targets.
class KvCycleLimitCoefficient : public KvParameterCoefficient<KvCycleLimitCoefficient> {
public:
    // With fieldKeyedByFullName the field goes by CoefCycleLimitFullName instead of
    // CoefCycleLimit, so code looking the field up by key depends on this flag.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvCycleLimitCoefficient",
                                                   .keyPhrase = L"CoefCycleLimit",
                                                   .fullNamePhrase = L"CoefCycleLimitFullName",
                                                   .defaultText = L"DistanceChoice",
                                                   .listId = L"ListIdCycleLimit",
                                                   .keepsScope = false,
                                                   .fieldKeyedByFullName = true};
};
