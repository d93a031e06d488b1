#pragma once

#include "GenericTemplateStep.h"

#include <string>
#include <vector>

// The parameters of a spring template test and its measuring points; the distance phrases are heights or
// lengths as it is built for a compression or a tension test (a stored test is read into one built for
// heights, and the stored phrases replace them).
class KvGenericTestSpringTemplateStep : public GenericTemplateStep {
public:
    explicit KvGenericTestSpringTemplateStep(bool height);

protected:
    EditorLayout layout() const override;
    std::vector<EditorToggle> toggles() const override;
};
