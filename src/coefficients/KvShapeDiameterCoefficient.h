/*
 * Configures a formula-capable specimen dimension whose field kind is restored after reading.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The diameter of a round specimen.
class KvShapeDiameterCoefficient : public KvSpecimenCoefficient<KvShapeDiameterCoefficient> {
public:
    // The constructor uses textType and readExtraXml() uses textTypeAfterRead, so the two have to
    // agree: a stored field of type 2 comes back as 33, like a new one.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeDiameterCoefficient",
                                                  .keyPhrase = L"CoefShapeDiameter",
                                                  .fullNamePhrase = L"CoefShapeDiameterFullName",
                                                  .textType = 33,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 33,
                                                  .isRunDerived = false};
};
