/*
 * Configures a formula-capable specimen dimension; the fallback to the gauge length is not made in
 * this class, which only holds the field.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The length of the specimen; the gauge length when none is given.
class KvShapeLengthCoefficient : public KvSpecimenCoefficient<KvShapeLengthCoefficient> {
public:
    // Omitting initialText gives kUnsetValueText, so a new length starts unset. isRunDerived has
    // to be written out because its default is true.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeLengthCoefficient",
                                                  .keyPhrase = L"CoefShapeLength",
                                                  .fullNamePhrase = L"CoefShapeLengthFullName",
                                                  .textType = 33,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 33,
                                                  .isRunDerived = false};
};
