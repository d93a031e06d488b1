/*
 * Describes the operator's name as constant data for the result base, kept with the run record and
 * off the graph.
 */
#pragma once

#include "KvResultCoefficient.h"

// The operator who ran the test.
class KvUserNameDiscovered : public KvResultCoefficient<KvUserNameDiscovered> {
public:
    // The full name key is CoefUserFullName, not the key phrase with FullName added, so it can't
    // be derived from the key phrase.
    static constexpr KvResultIdentity kIdentity{.className = L"KvUserNameDiscovered",
                                                .keyPhrase = L"CoefUserName",
                                                .fullNamePhrase = L"CoefUserFullName",
                                                .maxLen = 20,
                                                .scopes = KvResultScopes::None,
                                                .canShowOnGraph = false,
                                                .alignment = 0,
                                                .belongsToRunRecord = true};
};
