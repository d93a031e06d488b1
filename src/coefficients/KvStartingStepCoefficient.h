#pragma once

#include "KvParameterCoefficient.h"

// The step at which a cycle or loop step starts again. Valid from step 2 up to the step before the data
// step, by the base range check: an empty value is invalid and nothing is written.
class KvStartingStepCoefficient : public KvParameterCoefficient<KvStartingStepCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvStartingStepCoefficient",
                                                   .keyPhrase = L"CoefStartingStep",
                                                   .fullNamePhrase = L"CoefStartingStepFullName",
                                                   .defaultText = L"",
                                                   .maxLen = 6,
                                                   .controlType = 1,
                                                   .textType = 8,
                                                   .keepsScope = false};

    bool hasLimits() const override { return true; }
    double lowerLimit() const override { return 2.0; }
    // The data step's number minus 1, or 1 without a data step (so no value is valid). Without a current
    // test throws BaseException "operator->() NULL PTR" naming KvTest.
    double upperLimit() const override;
};
