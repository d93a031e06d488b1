/*
 * Describes the free length or height as a distance entry and inherits the base constructors,
 * through which a template can hand over its own phrase.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The free length or height of the spring; the template passes its phrase.
class KvFreeDistanceCoefficient : public KvParameterCoefficient<KvFreeDistanceCoefficient> {
public:
    // These phrases apply when no others are passed. No heightMode members are set here, unlike in
    // KvDistanceLimitCoefficient.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvFreeDistanceCoefficient",
                                                   .keyPhrase = L"CoefFreeDistance",
                                                   .fullNamePhrase = L"CoefFreeDistanceFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};

    using KvParameterCoefficient::KvParameterCoefficient;
};
