/*
 * Describes a free-text result that is kept with the run record and has no calculation of its own.
 */
#pragma once

#include "KvResultCoefficient.h"

// The operator's signature on a run.
class KvSignatureDiscoveredCoefficient : public KvResultCoefficient<KvSignatureDiscoveredCoefficient> {
public:
    // Free text needs different settings from a measured value: the initial text is empty, up to
    // 60 characters are allowed and the column is 300 wide. No scopes are given, because a
    // signature is not taken from a stretch of the curve.
    static constexpr KvResultIdentity kIdentity{.className = L"KvSignatureDiscoveredCoefficient",
                                                .keyPhrase = L"CoefSignature",
                                                .fullNamePhrase = L"CoefSignatureFullName",
                                                .initialText = L"",
                                                .maxLen = 60,
                                                .scopes = KvResultScopes::None,
                                                .columnWidth = 300,
                                                .alignment = -1,
                                                .belongsToRunRecord = true,
                                                .needsSpecialCheck = true,
                                                .isFreeText = true};
};
