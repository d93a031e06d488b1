#pragma once

#include "GenericTemplateStep.h"

#include <string>
#include <vector>

// The parameters of a break template test: direction, target distance, speed, limits and break settings.
class KvGenericTestBreakTemplateStep : public GenericTemplateStep {
public:
    KvGenericTestBreakTemplateStep();

protected:
    EditorLayout layout() const override;
};
