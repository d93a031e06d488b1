/*
 * Describes the run comment as a free-text result kept with the run record, and overrides
 * isValueSet so that a blank comment is not taken for a missing one.
 */
#pragma once

#include "KvResultCoefficient.h"

// The operator's comment on a run.
class KvCommentDiscoveredCoefficient : public KvResultCoefficient<KvCommentDiscoveredCoefficient> {
public:
    // It takes no scopes, since the text does not come from a stretch of samples. The designated
    // initializers must stay in the order KvResultIdentity declares its members, or this does not
    // compile.
    static constexpr KvResultIdentity kIdentity{.className = L"KvCommentDiscoveredCoefficient",
                                                .keyPhrase = L"CoefComment",
                                                .fullNamePhrase = L"CoefCommentFullName",
                                                .initialText = L"",
                                                .maxLen = 60,
                                                .scopes = KvResultScopes::None,
                                                .columnWidth = 300,
                                                .alignment = -1,
                                                .belongsToRunRecord = true,
                                                .needsSpecialCheck = true,
                                                .isFreeText = true};
    // A comment counts as set even when empty.
    bool isValueSet() const override { return true; }
};
