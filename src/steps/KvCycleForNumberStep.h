#pragma once

#include "CyclingStep.h"

// Repeats the steps from "CoefStartingStep" up to the one before itself until they have run
// "CoefNumberOfCycles" times in all (a whole number, a formula or a variable, truncated). GUI thread only.
class KvCycleForNumberStep : public CountingCycleStep {
public:
    KvCycleForNumberStep();

    std::int32_t imageId() const override { return 450; }
    static constexpr std::wstring_view kClassName = L"KvCycleForNumberStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    bool repeatRange(StepRange& range) const override;
};
