#pragma once

#include "PreTestStepBase.h"
#include "TableEditorStep.h"

#include <string>

// The first step of a spring test: the stand kind of the pre-test family with load and distance units
// only, no decimals and no material batch. Its units reach the display when the editor's values are
// applied, not when it runs; the rate is sent as its whole part. GUI thread only.
class KvPreTestSpringStep : public TableEditorStep<PreTestStepBase> {
public:
    KvPreTestSpringStep();

    static constexpr std::wstring_view kClassName = L"KvPreTestSpringStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    NimbralOSColor sectionStyle(std::int32_t section) const override { return SharedSectionStyle(section); }

protected:
    EditorLayout layout() const override;
};
