/*
 * Provides an option value that starts at "0" and carries no step scope, configured by its row
 * alone.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring template's option of measuring the initial tension.
class KvMeasureInitialTensionCoefficient : public KvParameterCoefficient<KvMeasureInitialTensionCoefficient> {
public:
    // The base template reads this row as Derived::kIdentity, so it has to stay public, static and
    // under this name.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMeasureInitialTensionCoefficient",
                                                   .keyPhrase = L"CoefMeasureInitialTension",
                                                   .fullNamePhrase = L"CoefMeasureInitialTensionFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
