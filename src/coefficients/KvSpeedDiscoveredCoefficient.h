/*
 * Describes the result counterpart of the single speed setting and adds no calculation.
 */
#pragma once

#include "KvResultCoefficient.h"

// The speed the test's template step was set to.
class KvSpeedDiscoveredCoefficient : public KvResultCoefficient<KvSpeedDiscoveredCoefficient> {
public:
    // Its own key ends in Discovered while templateKey does not: the first names this result, the
    // second the KvSpeedCoefficient it reports on.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSpeedDiscoveredCoefficient",
                                                .keyPhrase = L"CoefSpeedDiscovered",
                                                .fullNamePhrase = L"CoefSpeedDiscoveredFullName",
                                                .textType = 16,
                                                .canShowOnGraph = false,
                                                .templateKey = L"CoefSpeed"};
};
