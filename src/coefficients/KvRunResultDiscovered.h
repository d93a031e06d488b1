/*
 * Describes a text-like run outcome through a KvResultIdentity row, with no scope, no limits and
 * no place on the graph.
 */
#pragma once

#include "KvResultCoefficient.h"

// Whether the run succeeded, given by the run's results computation.
class KvRunResultDiscovered : public KvResultCoefficient<KvRunResultDiscovered> {
public:
    // Neither templateKey nor runValueKey is set, so the inherited computeResult leaves the value
    // untouched and the outcome has to be written from elsewhere.
    static constexpr KvResultIdentity kIdentity{.className = L"KvRunResultDiscovered",
                                                .keyPhrase = L"CoefRunResult",
                                                .fullNamePhrase = L"CoefRunResultFullName",
                                                .maxLen = 20,
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .alignment = 0,
                                                .belongsToRunRecord = true};
};
