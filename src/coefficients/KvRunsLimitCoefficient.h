#pragma once

#include "KvParameterCoefficient.h"

// How many runs the post-test step allows, 1 to 1000 by the base range check. Each new one starts from
// the INI file's [Runs] DefaultLimit ("25" when the key is missing).
class KvRunsLimitCoefficient : public KvParameterCoefficient<KvRunsLimitCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvRunsLimitCoefficient",
                                                   .keyPhrase = L"CoefRunsLimit",
                                                   .fullNamePhrase = L"CoefRunsLimitFullName",
                                                   .defaultText = L"25",
                                                   .maxLen = 4,
                                                   .controlType = 1,
                                                   .textType = 8,
                                                   .keepsScope = false};

    KvRunsLimitCoefficient();

    bool hasLimits() const override { return true; }
    double lowerLimit() const override { return 1.0; }
    double upperLimit() const override { return 1000.0; }
};
