/*
 * Describes one display-format coefficient through a constant identity record; the behaviour comes
 * from the base template, which takes the class itself as its argument.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of areas a test was made with.
class KvAreaDecimalsCoefficient : public KvDisplayFormatCoefficient<KvAreaDecimalsCoefficient> {
public:
    // The setting key ties it to the area format.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvAreaDecimalsCoefficient",
                                                       .keyPhrase = L"CoefAreaDecimals",
                                                       .fullNamePhrase = L"CoefAreaDecimalsFullName",
                                                       .settingKey = L"FormatArea",
                                                       .canBeDataViewColumn = false};
};
