/*
 * Binds a test's work decimals to the shared display format base through a constant identity and
 * adds no code.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of work a test was made with.
class KvWorkDecimalsCoefficient : public KvDisplayFormatCoefficient<KvWorkDecimalsCoefficient> {
public:
    // Data view columns are ruled out explicitly here, whereas the work units class leaves that
    // choice to the default.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvWorkDecimalsCoefficient",
                                                       .keyPhrase = L"CoefWorkDecimals",
                                                       .fullNamePhrase = L"CoefWorkDecimalsFullName",
                                                       .settingKey = L"FormatWork",
                                                       .canBeDataViewColumn = false};
};
