/*
 * Describes the preset step's datum as a choice from a list, starting at Datum0.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The distance datum the preset step sets.
class KvDatumChoiceCoefficient : public KvParameterCoefficient<KvDatumChoiceCoefficient> {
public:
    // keepsScope is left at the default of KvParameterIdentity, whereas
    // KvDatumFixtureLengthCoefficient turns it off.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDatumChoiceCoefficient",
                                                   .keyPhrase = L"CoefDatumChoice",
                                                   .fullNamePhrase = L"CoefDatumChoiceFullName",
                                                   .defaultText = L"Datum0",
                                                   .listId = L"ListDatumChoice"};
};
