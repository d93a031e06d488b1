/*
 * Configures a specimen value that may be a number, a test variable or a formula.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// An area typed in; it stands for the cross-section of any shape.
class KvShapeAreaCoefficient : public KvSpecimenCoefficient<KvShapeAreaCoefficient> {
public:
    // With textTypeAfterRead left at 0, readExtraXml() keeps the textType the file holds, whereas
    // 17 applies only to a newly built field.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeAreaCoefficient",
                                                  .keyPhrase = L"CoefShapeArea",
                                                  .fullNamePhrase = L"CoefShapeAreaFullName",
                                                  .textType = 17,
                                                  .acceptsFormula = true,
                                                  .isRunDerived = false};
};
