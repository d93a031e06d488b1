/*
 * Describes a distance parameter whose creator can pass constructor arguments; the base
 * constructors are inherited for that, and without them only default construction would be
 * possible.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance the spring template starts from; the template passes a length or height phrase.
class KvStartDistanceCoefficient : public KvParameterCoefficient<KvStartDistanceCoefficient> {
public:
    // These phrases are the class's own constants, shared by all its instances, so a phrase passed
    // at construction does not alter them.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvStartDistanceCoefficient",
                                                   .keyPhrase = L"CoefStartDistance",
                                                   .fullNamePhrase = L"CoefStartDistanceFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2};

    using KvParameterCoefficient::KvParameterCoefficient;
};
