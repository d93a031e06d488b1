/*
 * Binds a test's strain decimals to the shared display format base by handing the template its own
 * type and a constant identity; it adds no code.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of strains a test was made with.
class KvStrainDecimalsCoefficient : public KvDisplayFormatCoefficient<KvStrainDecimalsCoefficient> {
public:
    // No list id is given, unlike in the strain units class, so that member keeps its struct
    // default.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvStrainDecimalsCoefficient",
                                                       .keyPhrase = L"CoefStrainDecimals",
                                                       .fullNamePhrase = L"CoefStrainDecimalsFullName",
                                                       .settingKey = L"FormatStrain",
                                                       .canBeDataViewColumn = false};
};
