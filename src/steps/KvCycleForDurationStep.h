#pragma once

#include "CyclingStep.h"
#include "Timer.h"

#include <cstdint>

// Repeats the steps from "CoefStartingStep" up to the one before itself while "CoefDuration" seconds,
// counted from the moment the first pass moves past the starting step, have not run out. The time is
// tested only on arrival, so a cycle that has begun runs to its end. GUI thread only.
class KvCycleForDurationStep : public CountingCycleStep {
public:
    KvCycleForDurationStep();

    std::int32_t imageId() const override { return 449; }
    static constexpr std::wstring_view kClassName = L"KvCycleForDurationStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    void reset() override;
    bool doRunAction(KvRunStatus& status) override;
    void stepChanged(std::int32_t currentStepNo, std::int32_t ownStepNo) override;
    bool repeatRange(StepRange& range) const override;
    std::uint32_t cycleStartTick() const override { return static_cast<std::uint32_t>(m_timerStartTick); }

    double timerDuration() const { return m_timerDuration; }

private:
    Vantrel::CommonData::Timer m_cycleTimer;
    std::int32_t m_timerStartTick = 0;
    double m_timerDuration = 0.0;
};
