#pragma once

#include "GenericTemplateStep.h"

#include <string>
#include <vector>

// The parameters of a cycle template test: by count or duration, between two load or two distance targets.
class KvGenericTestCycleTemplateStep : public GenericTemplateStep {
public:
    KvGenericTestCycleTemplateStep();

protected:
    EditorLayout layout() const override;
};
