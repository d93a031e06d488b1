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

    std::wstring className() const override { return L"KvPreTestSpringTemplateStep"; }

protected:
    EditorLayout layout() const override;
    std::vector<EditorToggle> toggles() const override;
};
