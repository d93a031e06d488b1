/*
 * Describes a second date result as constant data for the result base, which takes its value from
 * another result of the run.
 */
#pragma once

#include "KvResultCoefficient.h"

// The run's date, copied from its own date result.
class Q5DateDiscoveredCoefficient : public KvResultCoefficient<Q5DateDiscoveredCoefficient> {
public:
    // runValueKey must match the key phrase of the run's own date result letter for letter; its
    // own key phrase differs, so both can exist in one run.
    static constexpr KvResultIdentity kIdentity{.className = L"Q5DateDiscoveredCoefficient",
                                                .keyPhrase = L"CoefDateQ5",
                                                .fullNamePhrase = L"CoefDateQ5FullName",
                                                .textType = 18,
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .alignment = 0,
                                                .belongsToRunRecord = true,
                                                .runValueKey = L"CoefDate"};
};
