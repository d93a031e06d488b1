#pragma once

#include "KvTestStep.h"

// The start of the else part of the If step before it: it asks the engine to decide whether that part
// runs, and finishes at once. GUI thread only.
class KvElseStep : public KvTestStep {
public:
    KvElseStep();

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 544; }
    bool isRemovable() const override { return true; }
    bool allowsManualMotion() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    // A jump clears the step as a test start does.
    void resetForJump() override { reset(); }
    std::int32_t indentsNextStep() const override { return kBlockHead; }
    static constexpr std::wstring_view kClassName = L"KvElseStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
};
