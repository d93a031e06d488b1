#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// Drives one of the controller's output lines to a level: every time the step runs ("TriggerAlways"), or
// when the test tells its steps that a saved run failed ("TriggerTestFail") or lies outside its
// tolerances ("TriggerTolFail"). The step finishes in its first run action. GUI thread only.
class KvOutputStep : public KvTestStep {
public:
    KvOutputStep();

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 523; }
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 3 : 0; }
    NimbralOSColor sectionStyle(std::int32_t section) const override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row,
                                   std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    static constexpr std::wstring_view kClassName = L"KvOutputStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    // Sets the line when the trigger matches a set flag; the fourth flag (a step error) is ignored. A
    // line that is no output, or no level, sends nothing and raises nothing here.
    void testEvent(bool always, bool testFailed, bool toleranceFailed, bool stepError) override;
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    // The chosen line by its name in the settings, with its level.
    std::wstring keyValueText(std::int32_t n) const override;

private:
    // A line is chosen: "InputLineChooseOne", the default, names none.
    bool lineChosen() const;
    // The chosen line 3 to 10 when it is declared an output, else -1.
    std::int32_t outputLine() const;
};
