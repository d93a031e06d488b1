/*
 * Describes the result counterpart of the second speed setting, linked by key instead of by a
 * pointer or type.
 */
#pragma once

#include "KvResultCoefficient.h"

// The second speed the test's template step was set to.
class KvSpeedDiscovered2Coefficient : public KvResultCoefficient<KvSpeedDiscovered2Coefficient> {
public:
    // Because the link is a plain string, a mismatch with the keyPhrase of KvSpeed2Coefficient
    // would still compile.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSpeedDiscovered2Coefficient",
                                                .keyPhrase = L"CoefSpeedDiscovered2",
                                                .fullNamePhrase = L"CoefSpeedDiscovered2FullName",
                                                .textType = 16,
                                                .canShowOnGraph = false,
                                                .templateKey = L"CoefSpeed2"};
};
