/*
 * Describes a tube's wall thickness as constant data for the specimen base, as a value that may be
 * a formula.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The wall thickness of a round tube.
class KvWallThicknessCoefficient : public KvSpecimenCoefficient<KvWallThicknessCoefficient> {
public:
    // Both text types are 41, so the type after a read is the one it started with; change them
    // together to keep that.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvWallThicknessCoefficient",
                                                  .keyPhrase = L"CoefWallThickness",
                                                  .fullNamePhrase = L"CoefWallThicknessFullName",
                                                  .textType = 41,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 41,
                                                  .isRunDerived = false};
};
