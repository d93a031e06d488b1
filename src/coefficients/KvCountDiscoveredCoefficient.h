/*
 * Describes the count reported with a run's results, tied by key to the template parameter it
 * comes from.
 */
#pragma once

#include "KvResultCoefficient.h"

// The count the test's template step was set to.
class KvCountDiscoveredCoefficient : public KvResultCoefficient<KvCountDiscoveredCoefficient> {
public:
    // templateKey must stay equal to the keyPhrase of KvCountCoefficient, CoefCount; renaming one
    // without the other breaks the link between them.
    static constexpr KvResultIdentity kIdentity{.className = L"KvCountDiscoveredCoefficient",
                                                .keyPhrase = L"CoefCountDiscovered",
                                                .fullNamePhrase = L"CoefCountDiscoveredFullName",
                                                .initialText = L"0",
                                                .maxLen = 5,
                                                .textType = 8,
                                                .canShowOnGraph = false,
                                                .templateKey = L"CoefCount"};
};
