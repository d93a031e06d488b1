/*
 * Configures a specimen dimension that, unlike the diameter of a round specimen, takes no formula.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The mean diameter of a spring.
class KvShapeMeanDiameterCoefficient : public KvSpecimenCoefficient<KvShapeMeanDiameterCoefficient> {
public:
    // Type 2 is used for new fields only; a stored field keeps its own type, since
    // textTypeAfterRead is 0.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeMeanDiameterCoefficient",
                                                  .keyPhrase = L"CoefShapeMeanDiameter",
                                                  .fullNamePhrase = L"CoefShapeMeanDiameterFullName",
                                                  .textType = 2};
};
