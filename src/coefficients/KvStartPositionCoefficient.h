/*
 * Describes a position parameter by constants alone, without the inherited constructors that the
 * start distance has.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The position the spring template starts its measurement from.
class KvStartPositionCoefficient : public KvParameterCoefficient<KvStartPositionCoefficient> {
public:
    // Apart from the names, the values equal those of KvStartDistanceCoefficient, so the key
    // phrase is what keeps the two parameters apart.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvStartPositionCoefficient",
                                                   .keyPhrase = L"CoefStartPosition",
                                                   .fullNamePhrase = L"CoefStartPositionFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};
};
