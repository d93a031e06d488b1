/*
 * Describes a second time-of-day result as constant data for the result base, which takes its
 * value from another result of the run.
 */
#pragma once

#include "KvResultCoefficient.h"

// The run's time of day, copied from its own time result.
class Q5TimeDiscoveredCoefficient : public KvResultCoefficient<Q5TimeDiscoveredCoefficient> {
public:
    // runValueKey is the key phrase of KvTimeDiscoveredCoefficient and textType 19 is the same as
    // there, so the copy keeps the type of its source.
    static constexpr KvResultIdentity kIdentity{.className = L"Q5TimeDiscoveredCoefficient",
                                                .keyPhrase = L"CoefTimeQ5",
                                                .fullNamePhrase = L"CoefTimeQ5FullName",
                                                .textType = 19,
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .alignment = 0,
                                                .belongsToRunRecord = true,
                                                .runValueKey = L"CoefTime"};
};
