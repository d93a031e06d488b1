/*
 * Configures a specimen value without formula support, built wholly from the shared specimen
 * template.
 */
#pragma once

#include "KvSpecimenCoefficient.h"

// The weight of a friction sled.
class KvShapeWeightCoefficient : public KvSpecimenCoefficient<KvShapeWeightCoefficient> {
public:
    // isSpecimenDimension and isRunDerived keep their default of true, so both queries answer true
    // for this weight.
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeWeightCoefficient",
                                                  .keyPhrase = L"CoefShapeWeight",
                                                  .fullNamePhrase = L"CoefShapeWeightFullName",
                                                  .textType = 26};
};
