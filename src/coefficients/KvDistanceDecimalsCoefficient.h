/*
 * Supplies the names and settings key with which the shared display-format base records the
 * distance decimals.
 */
#pragma once

#include "KvDisplayFormatCoefficient.h"

// The decimals of distances a test was made with.
class KvDistanceDecimalsCoefficient : public KvDisplayFormatCoefficient<KvDistanceDecimalsCoefficient> {
public:
    // Leaving out listId is what makes the base store a decimals count instead of a unit choice;
    // the data-view column is switched off explicitly because it defaults to true.
    static constexpr KvDisplayFormatIdentity kIdentity{.className = L"KvDistanceDecimalsCoefficient",
                                                       .keyPhrase = L"CoefDistanceDecimals",
                                                       .fullNamePhrase = L"CoefDistanceDecimalsFullName",
                                                       .settingKey = L"FormatDistance",
                                                       .canBeDataViewColumn = false};
};
