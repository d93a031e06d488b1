/*
 * Describes the travel limit as constant data for the parameter base and inherits the base's
 * constructors, so that those with arguments work here.
 */
#pragma once

#include "KvParameterCoefficient.h"

// How far a load hold may travel while it keeps its load; a height in height mode.
class KvTravelLimitCoefficient : public KvParameterCoefficient<KvTravelLimitCoefficient> {
public:
    // The height texts are this class's own keys, not the ones the target distances share, and
    // renamesValue is left at its default where those classes set it to true.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvTravelLimitCoefficient",
                                                   .keyPhrase = L"CoefTravelLimit",
                                                   .fullNamePhrase = L"CoefTravelLimitFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 2,
                                                   .heightModeLabel = L"CoefHeightTravelLimit",
                                                   .heightModeFullName = L"CoefHeightTravelLimitFullName"};

    using KvParameterCoefficient::KvParameterCoefficient;
};
