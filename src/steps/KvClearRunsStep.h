#pragma once

#include "KvTestStep.h"

// Removes every run of the current test when the program reaches it, then lets the test go on. GUI
// thread only.
class KvClearRunsStep : public KvTestStep {
public:
    KvClearRunsStep();

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    bool isRemovable() const override { return true; }
    bool allowsManualMotion() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t indentsNextStep() const override { return kBlockHead; }
    static constexpr std::wstring_view kClassName = L"KvClearRunsStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
};
