/*
 * Describes a result rather than an input, so it builds on KvResultCoefficient and points back to
 * the parameter it reports.
 */
#pragma once

#include "KvResultCoefficient.h"

// The duration the test's template step was set to.
class KvDurationDiscoveredCoefficient : public KvResultCoefficient<KvDurationDiscoveredCoefficient> {
public:
    // templateKey matches the keyPhrase of both KvDurationCoefficient and
    // KvHoldDurationCoefficient, so changing that phrase there means changing it here.
    static constexpr KvResultIdentity kIdentity{.className = L"KvDurationDiscoveredCoefficient",
                                                .keyPhrase = L"CoefDurationDiscovered",
                                                .fullNamePhrase = L"CoefDurationDiscoveredFullName",
                                                .maxLen = 12,
                                                .textType = 3,
                                                .canShowOnGraph = false,
                                                .templateKey = L"CoefDuration"};
};
