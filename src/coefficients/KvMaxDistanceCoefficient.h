/*
 * Sets up a text parameter whose full-name phrase comes from its row or, through the inherited
 * constructor, from the code that creates it.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The farthest the spring templates may move; it has no full-name phrase of its own.
class KvMaxDistanceCoefficient : public KvParameterCoefficient<KvMaxDistanceCoefficient> {
public:
    // Default construction and clone use this fullNamePhrase. No rule is named, so hasLimits
    // answers false.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMaxDistanceCoefficient",
                                                   .keyPhrase = L"CoefMaxDistance",
                                                   .fullNamePhrase = L"CoefDistanceLimitFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};

    using KvParameterCoefficient::KvParameterCoefficient;
};
