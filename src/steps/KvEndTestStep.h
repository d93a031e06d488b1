#pragma once

#include "KvTestStep.h"

// Ends the test early: the engine skips to the end, or with "CoefEndWithError" "Yes" the step fails with
// "End Test Step". GUI thread only.
class KvEndTestStep : public KvTestStep {
public:
    KvEndTestStep();

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 546; }
    bool isRemovable() const override { return true; }
    bool allowsManualMotion() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 1 : 0; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    void resetForJump() override { reset(); }
    static constexpr std::wstring_view kClassName = L"KvEndTestStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
};
