/*
 * Describes the time-of-day result as constant data for the result base, kept with the run record
 * and off the graph.
 */
#pragma once

#include "KvResultCoefficient.h"

// The time of day of the run, given by the run's results computation.
class KvTimeDiscoveredCoefficient : public KvResultCoefficient<KvTimeDiscoveredCoefficient> {
public:
    // Q5TimeDiscoveredCoefficient gives this key phrase as its runValueKey and has the same
    // textType, so a renamed CoefTime must be renamed there too.
    static constexpr KvResultIdentity kIdentity{.className = L"KvTimeDiscoveredCoefficient",
                                                .keyPhrase = L"CoefTime",
                                                .fullNamePhrase = L"CoefTimeFullName",
                                                .textType = 19,
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .alignment = 0,
                                                .belongsToRunRecord = true};
};
