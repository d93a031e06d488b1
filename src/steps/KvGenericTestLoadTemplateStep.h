#pragma once

#include "GenericTemplateStep.h"

#include <string>
#include <vector>

// The parameters of a load template test: direction, target load, hold, speed, limits and break.
class KvGenericTestLoadTemplateStep : public GenericTemplateStep {
public:
    KvGenericTestLoadTemplateStep();

protected:
    EditorLayout layout() const override;
};
