/*
 * Describes the load decimals as a display-format value tied to the "FormatLoad" setting rather
 * than as a freely entered parameter.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of loads a test was made with.
class KvLoadDecimalsCoefficient : public KvDisplayFormatCoefficient<KvLoadDecimalsCoefficient> {
public:
    // Unlike KvLoadUnitsCoefficient, it names no list and rules itself out as a data view column.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvLoadDecimalsCoefficient",
                                                       .keyPhrase = L"CoefLoadDecimals",
                                                       .fullNamePhrase = L"CoefLoadDecimalsFullName",
                                                       .settingKey = L"FormatLoad",
                                                       .canBeDataViewColumn = false};
};
