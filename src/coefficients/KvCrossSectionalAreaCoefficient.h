#pragma once

#include "KvSpecimenCoefficient.h"

// The cross-sectional area the sample step works out from the shape and its dimensions; shown, not edited.
class KvCrossSectionalAreaCoefficient : public KvSpecimenCoefficient<KvCrossSectionalAreaCoefficient> {
public:
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvCrossSectionalAreaCoefficient",
                                                  .keyPhrase = L"CoefCrossSectionalArea",
                                                  .fullNamePhrase = L"CoefCrossSectionalAreaFullName",
                                                  .controlType = 7,
                                                  .textType = 17,
                                                  .isRunDerived = false};
};
