#pragma once

#include "KvTestStep.h"
#include "StepRoles.h"
#include "StepServices.h"

#include <cstdint>
#include <string>
#include <string_view>

// The branching step: it decides its condition once per pass (always true, always false, a formula over
// the current run's results and the test variables, or one input line in the next sample) and, when it
// is false, has the engine skip its body, the steps after it indented deeper. A paired Else step asks the
// engine for the result. GUI thread only.
class KvIfStep : public KvTestStep, public IfStepCondition {
public:
    KvIfStep();

    std::int32_t contentHeight(bool allExpanded) const override;
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) override;
    void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) override;
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 545; }
    bool isRemovable() const override { return true; }
    bool allowsManualMotion() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override;
    bool hasSectionHeader(std::int32_t section) const override { return section == 1; }
    std::wstring sectionTitle(std::int32_t section) const override;
    void addEditorExtras(std::int32_t section, const Page& page, std::int32_t x, std::int32_t y) override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    static constexpr std::wstring_view kClassName = L"KvIfStep";
    // Final: the notify line, written at every sample, names the class without asking.
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    void reset() override;
    void resetForJump() override { reset(); }
    bool doRunAction(KvRunStatus& status) override;
    // A formula condition only notes here that a decision is due: the run's results are computed and the
    // formula solved once, at the run action that follows, on the same inputs every notify of the tick
    // would have seen.
    void handleNotify(std::int32_t status, std::int32_t io) override;
    std::int32_t indentsNextStep() const override { return kBlockHead; }
    std::int32_t extraEditorHeight() const;

    bool conditionResult() const override { return m_ifTestResult; }
    bool completedIfTest() const { return m_completedIfTest; }
    // Solves a due formula decision now and logs it; nothing when none is due.
    void decideDueFormula();

private:
    std::wstring condition() const;
    // What a notify decides once the line is written, while no decision is due.
    void decideOnNotify(std::int32_t io);

    bool m_ifTestResult = false;
    bool m_completedIfTest = false;
    bool m_decisionDue = false;
    StepNotifyLine m_notifyLine{kClassName};
};
