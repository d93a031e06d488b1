/*
 * Describes the tolerance result as constant data for the result base, flagged as needing a
 * special check.
 */
#pragma once

#include "KvResultCoefficient.h"

// The outcome of the run's tolerance check.
class KvToleranceDiscoveredCoefficient : public KvResultCoefficient<KvToleranceDiscoveredCoefficient> {
public:
    // Scopes, graph use and run record membership aren't set, so they follow the struct's defaults
    // and change with them.
    static constexpr KvResultIdentity kIdentity{.className = L"KvToleranceDiscoveredCoefficient",
                                                .keyPhrase = L"CoefTolerance",
                                                .fullNamePhrase = L"CoefToleranceFullName",
                                                .initialText = L"",
                                                .maxLen = 60,
                                                .alignment = 0,
                                                .needsSpecialCheck = true};
};
