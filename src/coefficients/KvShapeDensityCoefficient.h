/*
 * Configures a plain specimen value without formula support.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The density of a fibre specimen.
class KvShapeDensityCoefficient : public KvSpecimenCoefficient<KvShapeDensityCoefficient> {
public:
    // As acceptsFormula stays false, renameReference() goes straight to KvCoefficient. The field
    // starts as kUnsetValueText with maxLen 10.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeDensityCoefficient",
                                                  .keyPhrase = L"CoefShapeDensity",
                                                  .fullNamePhrase = L"CoefShapeDensityFullName",
                                                  .textType = 2};
};
