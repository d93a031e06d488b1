/*
 * Ties a test's rate decimals to the FormatRate display setting through
 * KvDisplayFormatCoefficient.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of rates a test was made with.
class KvRateDecimalsCoefficient : public KvDisplayFormatCoefficient<KvRateDecimalsCoefficient> {
public:
    // The setting key must match the one the display settings use, and the row keeps this value
    // out of the data-view columns.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvRateDecimalsCoefficient",
                                                       .keyPhrase = L"CoefRateDecimals",
                                                       .fullNamePhrase = L"CoefRateDecimalsFullName",
                                                       .settingKey = L"FormatRate",
                                                       .canBeDataViewColumn = false};
};
