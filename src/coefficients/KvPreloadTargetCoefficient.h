/*
 * Describes a load value that starts unset, using only the constants handed to
 * KvParameterCoefficient.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load the pre-test templates preload the specimen to.
class KvPreloadTargetCoefficient : public KvParameterCoefficient<KvPreloadTargetCoefficient> {
public:
    // Text type 1 is one that KvScope::boundUnitsId pairs with the LoadFlag unit. No rule is named
    // here, so the identity's default applies.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPreloadTargetCoefficient",
                                                   .keyPhrase = L"CoefPreloadTarget",
                                                   .fullNamePhrase = L"CoefPreloadTargetFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
