/*
 * Describes the target option as a short text value that starts as "0", not as a phrase chosen
 * from a list.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The templates' option of targeting a load or a distance.
class KvLoadOrDistanceCoefficient : public KvParameterCoefficient<KvLoadOrDistanceCoefficient> {
public:
    // No listId is named, so it keeps the struct's default; control type 17 appears in the other
    // "0" options too, not in the list-based choices.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvLoadOrDistanceCoefficient",
                                                   .keyPhrase = L"CoefLoadOrDistance",
                                                   .fullNamePhrase = L"CoefLoadOrDistanceFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
