/*
 * Binds a test's stress decimals to the shared display format base through a constant identity,
 * with no members beyond it.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of stresses a test was made with.
class KvStressDecimalsCoefficient : public KvDisplayFormatCoefficient<KvStressDecimalsCoefficient> {
public:
    // Members must stay in the order their struct declares them, because C++20 designated
    // initializers may not be reordered.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvStressDecimalsCoefficient",
                                                       .keyPhrase = L"CoefStressDecimals",
                                                       .fullNamePhrase = L"CoefStressDecimalsFullName",
                                                       .settingKey = L"FormatStress",
                                                       .canBeDataViewColumn = false};
};
