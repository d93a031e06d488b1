#pragma once

#include "PromptTextStep.h"

#include <cstdint>
#include <string>

// Documents the test with its text; a run passes it at once. GUI thread only.
class KvCommentStep : public PromptTextStep {
public:
    KvCommentStep();

    static constexpr std::wstring_view kClassName = L"KvCommentStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring tabName() const override;
    // Its own text; the phrase only when the step has no text coefficient.
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 630; }
    std::int32_t indentsNextStep() const override { return kCommentHeader; }

    // Done on the first call, never started.
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
};
