/*
 * Provides an option value that starts at "0", with the scopes cleared once its field has been
 * handed over.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The spring template's option of measuring the solid length.
class KvMeasureSolidLengthCoefficient : public KvParameterCoefficient<KvMeasureSolidLengthCoefficient> {
public:
    // No read fix-up is named, so readExtraXml and afterReadXml leave the field's length and kind
    // as they were read.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvMeasureSolidLengthCoefficient",
                                                   .keyPhrase = L"CoefMeasureSolidLength",
                                                   .fullNamePhrase = L"CoefMeasureSolidLengthFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
