/*
 * Supplies a specimen text through its identity row alone, with no behaviour added to the base
 * template.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The name of the specimen's material.
class KvMaterialCoefficient : public KvSpecimenCoefficient<KvMaterialCoefficient> {
public:
    // Entries the row leaves out, such as textType, take the defaults of the identity struct. The
    // text starts empty.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvMaterialCoefficient",
                                                  .keyPhrase = L"CoefMaterial",
                                                  .fullNamePhrase = L"CoefMaterialFullName",
                                                  .initialText = L"",
                                                  .controlType = 16,
                                                  .maxLen = 12,
                                                  .isSpecimenDimension = false};
};
