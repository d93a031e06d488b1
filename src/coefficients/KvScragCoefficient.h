/*
 * Supplies the constants for one parameter coefficient; the class adds no members beyond them, so
 * its behaviour comes entirely from the KvParameterCoefficient base.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring pre-test template's scrag option.
class KvScragCoefficient : public KvParameterCoefficient<KvScragCoefficient> {
public:
    // The default text is the digit 0 instead of kUnsetValueText, and textType 8 is the one
    // KvScope::stepNumber() reads as a number.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvScragCoefficient",
                                                   .keyPhrase = L"CoefScrag",
                                                   .fullNamePhrase = L"CoefScragFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
