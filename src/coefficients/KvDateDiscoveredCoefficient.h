/*
 * Describes the run date as a result that belongs to the run record and stays off the graph.
 */
#pragma once

#include "KvResultCoefficient.h"

// The date of the run, given by the run's results computation.
class KvDateDiscoveredCoefficient : public KvResultCoefficient<KvDateDiscoveredCoefficient> {
public:
    // No initialText or maxLen is given, so the defaults in KvResultIdentity apply. Like the run
    // comment it has no scopes, as a date covers no range of samples.
    static constexpr KvResultIdentity kIdentity{.className = L"KvDateDiscoveredCoefficient",
                                                .keyPhrase = L"CoefDate",
                                                .fullNamePhrase = L"CoefDateFullName",
                                                .textType = 18,
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .alignment = 0,
                                                .belongsToRunRecord = true};
};
