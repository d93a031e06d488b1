/*
 * Describes a result entry that separates instead of measuring, with no computeResult of its own.
 */
#pragma once

#include "KvResultCoefficient.h"

// A separation in the data step's list of results.
class KvSeparatorDiscoveredCoefficient : public KvResultCoefficient<KvSeparatorDiscoveredCoefficient> {
public:
    // The initial text is empty, there are no scopes and the entry is kept off the graph, so
    // isSeparator is what tells it from an ordinary result with a blank value.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSeparatorDiscoveredCoefficient",
                                                .keyPhrase = L"CoefSeparator",
                                                .fullNamePhrase = L"CoefSeparatorFullName",
                                                .initialText = L"",
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .isSeparator = true};
};
