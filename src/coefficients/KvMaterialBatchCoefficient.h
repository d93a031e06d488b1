/*
 * Combines an identity row with overrides that mark the value as text, without a number or a
 * format.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The batch the specimen belongs to.
class KvMaterialBatchCoefficient : public KvSpecimenCoefficient<KvMaterialBatchCoefficient> {
public:
    // Designated initializers must follow the member order of the identity struct, so a new entry
    // belongs at its declared place.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvMaterialBatchCoefficient",
                                                  .keyPhrase = L"CoefMaterialBatch",
                                                  .fullNamePhrase = L"CoefMaterialBatchFullName",
                                                  .initialText = L"",
                                                  .controlType = 16,
                                                  .maxLen = 32,
                                                  .textType = 11,
                                                  .isSpecimenDimension = false,
                                                  .isRunDerived = false};
    // The base constructor has already run here, so scopes it may have set are gone afterwards.
    KvMaterialBatchCoefficient() { clearScopes(); }
    std::int32_t dataViewColumnWidth() const override { return 200; }
    // A text column: its data-view column gets the special check.
    bool isDataViewTextColumn() const override { return true; }
    // A batch name such as "A7" has no number to compute with, which leaves nothing for a number
    // format to act on.
    bool hasFormat() const override { return false; }
    bool hasNumericValue() const override { return false; }
};
