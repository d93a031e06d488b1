/*
 * Configures a formula-capable specimen dimension with a field kind of its own.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The thickness of a flat specimen.
class KvShapeThicknessCoefficient : public KvSpecimenCoefficient<KvShapeThicknessCoefficient> {
public:
    // Both type entries are 41, not the 33 of width and length, so an identity copied from those
    // classes needs both changed, or new and reloaded fields would differ.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeThicknessCoefficient",
                                                  .keyPhrase = L"CoefShapeThickness",
                                                  .fullNamePhrase = L"CoefShapeThicknessFullName",
                                                  .textType = 41,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 41,
                                                  .isRunDerived = false};
};
