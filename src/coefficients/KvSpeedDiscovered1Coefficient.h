/*
 * Describes a result tied to a template setting by key, with no calculation from samples.
 */
#pragma once

#include "KvResultCoefficient.h"

// The first speed the test's template step was set to.
class KvSpeedDiscovered1Coefficient : public KvResultCoefficient<KvSpeedDiscovered1Coefficient> {
public:
    // The templateKey has to equal the keyPhrase of KvSpeed1Coefficient, not the keyPhrase here,
    // which identifies the result itself.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSpeedDiscovered1Coefficient",
                                                .keyPhrase = L"CoefSpeedDiscovered1",
                                                .fullNamePhrase = L"CoefSpeedDiscovered1FullName",
                                                .textType = 16,
                                                .canShowOnGraph = false,
                                                .templateKey = L"CoefSpeed1"};
};
