#pragma once

#include "TemplatePreTestStep.h"

#include <string>
#include <vector>

// The first step of a spring template test: list S, with height or length phrases as it is built for a
// compression or a tension test, and layout S, whose preconditioning rows follow the scrag and load-set
// switches and carry the toggle buttons. A stored test is read into one built for heights: the stored
// phrases replace them.
class KvPreTestSpringTemplateStep : public TemplatePreTestStep {
public:
    explicit KvPreTestSpringTemplateStep(bool height);

    static constexpr std::wstring_view kClassName = L"KvPreTestSpringTemplateStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }

protected:
    EditorLayout layout() const override;
    std::vector<EditorToggle> toggles() const override;
};
