/*
 * Describes a specimen dimension through its identity row alone, allowing a formula in place of a
 * number.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The outer diameter of a round tube.
class KvOuterDiameterCoefficient : public KvSpecimenCoefficient<KvOuterDiameterCoefficient> {
public:
    // Kind 33 is named for the new field and again for the state after reading, so a change must
    // cover both.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvOuterDiameterCoefficient",
                                                  .keyPhrase = L"CoefOuterDiameter",
                                                  .fullNamePhrase = L"CoefOuterDiameterFullName",
                                                  .textType = 33,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 33,
                                                  .isRunDerived = false};
};
