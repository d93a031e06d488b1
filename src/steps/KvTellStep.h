#pragma once

#include "PromptTextStep.h"
#include "Timer.h"

#include <cstdint>
#include <string>

// Shows its text to the operator in a message popup while the run waits: for "CoefDuration" seconds
// when a duration is set, else until the operator closes the popup. A text beginning "script:" also
// goes to the command server's mailbox. No controller command. GUI thread only.
class KvTellStep : public PromptTextStep {
public:
    KvTellStep();

    static constexpr std::wstring_view kClassName = L"KvTellStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 457; }
    bool allowsManualMotion() const override { return true; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;

    // While the duration counts down.
    bool isPromptShowing() const override;
    // "CoefPrompt" as typed: no answer is ever substituted into a message that may reach a script.
    std::wstring promptText() const override;
    // The duration no longer ends the step; the operator closes the popup.
    void acceptAnswer(const std::wstring& answer) override;
    bool remainingTime(double& seconds) const override;

private:
    bool hasDuration() const;

    Vantrel::CommonData::Timer m_promptTimer;
    // The duration ends the step (set at the start with a duration, cleared by acceptAnswer).
    bool m_countingDown = false;
};
