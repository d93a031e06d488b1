#pragma once

#include "KvTestStep.h"

#include <cstdint>

// Repeats the test within one start: while its count of passes is below "CoefNumberOfLoops" it has the
// engine save the run, start a new one and go on at "CoefStartingStep". The count survives jumps and
// loops; only the test start clears it. GUI thread only.
class KvLoopTestStep : public KvTestStep {
public:
    KvLoopTestStep();

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 468; }
    bool isRemovable() const override { return true; }
    bool isOncePerTest() const override { return true; }
    std::int32_t sectionCount() const override { return 2; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 2 : 0; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    static constexpr std::wstring_view kClassName = L"KvLoopTestStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    void reset() override;
    bool doRunAction(KvRunStatus& status) override;
    bool repeatRange(StepRange& range) const override;

    std::int32_t loopCount() const { return m_loopCount; }

private:
    std::int32_t m_loopCount = 0;
};
