/*
 * Configures a formula-capable specimen dimension that a test variable can supply.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The width of a flat specimen.
class KvShapeWidthCoefficient : public KvSpecimenCoefficient<KvShapeWidthCoefficient> {
public:
    // Renaming needs the whole text to match: with the old name W1, a value of W1 takes the new
    // name, but a value of W1*2 stays as it is.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeWidthCoefficient",
                                                  .keyPhrase = L"CoefShapeWidth",
                                                  .fullNamePhrase = L"CoefShapeWidthFullName",
                                                  .textType = 33,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 33,
                                                  .isRunDerived = false};
};
