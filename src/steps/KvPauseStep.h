#pragma once

#include "KvTestStep.h"
#include "Timer.h"

#include <cstdint>
#include <string>

// Holds the running test: tags the controller with the step number, pauses the extensometers and ends
// three seconds of unpaused time after the operator resumes. The countdown stands still while the
// extensometers are paused. GUI thread only.
class KvPauseStep : public KvTestStep {
public:
    static constexpr double kResumeSeconds = 3.0;

    KvPauseStep();

    static constexpr std::wstring_view kClassName = L"KvPauseStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 605; }
    bool isRemovable() const override { return true; }
    bool countsAsRunningStep() const override { return false; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 1 : 0; }
    // Its one cell asks for a "CoefDuration" the step does not hold, so the page shows no control.
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    // "CoefCollectData" is kept with the step but never collects.
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }
    // Follows the pause state like a notify; never reports time left.
    bool remainingTime(double& seconds) const override;

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;

private:
    // The countdown holds while the extensometers are paused.
    void followPauseState() const;

    mutable Vantrel::CommonData::Timer m_pauseTimer;
};
