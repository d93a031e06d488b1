#pragma once

#include "CyclingStep.h"

// Repeats the steps from "CoefStartingStep" up to the one before itself while "CoefFormula", solved over
// the current run's results and the test variables after each pass, is true. GUI thread only.
class KvCycleWhileTrueStep : public CyclingStep {
public:
    KvCycleWhileTrueStep();

    std::int32_t contentHeight(bool allExpanded) const override;
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) override;
    void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) override;
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 1 : 0; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    static constexpr std::wstring_view kClassName = L"KvCycleWhileTrueStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    bool repeatRange(StepRange& range) const override;
    std::int32_t extraEditorHeight() const;
};
