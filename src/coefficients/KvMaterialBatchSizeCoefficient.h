/*
 * Builds a specimen value from an identity row and strips its scopes and tolerances during
 * construction.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The number of runs that make a batch complete.
class KvMaterialBatchSizeCoefficient : public KvSpecimenCoefficient<KvMaterialBatchSizeCoefficient> {
public:
    // The count starts at "0" and is kept out of the dimensions, since it says nothing about the
    // specimen's size.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvMaterialBatchSizeCoefficient",
                                                  .keyPhrase = L"CoefMaterialBatchSize",
                                                  .fullNamePhrase = L"CoefMaterialBatchSizeFullName",
                                                  .initialText = L"0",
                                                  .maxLen = 6,
                                                  .textType = 8,
                                                  .isSpecimenDimension = false};
    // Both calls run after the base constructor, so scopes or tolerances set there do not survive.
    KvMaterialBatchSizeCoefficient() {
        clearScopes();
        clearTolerances();
    }
};
