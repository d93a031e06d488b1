/*
 * Describes a parameter that starts at "0" and adds no behaviour of its own beyond the row it
 * hands to KvParameterCoefficient.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' precycle option.
class KvPrecycleCoefficient : public KvParameterCoefficient<KvPrecycleCoefficient> {
public:
    // Designated initializers must follow the order in which KvParameterIdentity declares its
    // members, so a new entry has to go in its declared place.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPrecycleCoefficient",
                                                   .keyPhrase = L"CoefPrecycle",
                                                   .fullNamePhrase = L"CoefPrecycleFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
