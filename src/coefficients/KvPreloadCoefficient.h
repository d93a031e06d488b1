/*
 * Describes a parameter that starts at "0", built wholly from the constants it passes to
 * KvParameterCoefficient.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' preload option.
class KvPreloadCoefficient : public KvParameterCoefficient<KvPreloadCoefficient> {
public:
    // These settings match those of KvPrecycleCoefficient except for the class name and the two
    // phrase keys, so the two options differ only in identity.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvPreloadCoefficient",
                                                   .keyPhrase = L"CoefPreload",
                                                   .fullNamePhrase = L"CoefPreloadFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
