#pragma once

#include "GenericTemplateStep.h"

#include <string>
#include <vector>

// The parameters of a distance template test: direction, target distance, hold, speed, limits and break.
class KvGenericTestDistanceTemplateStep : public GenericTemplateStep {
public:
    KvGenericTestDistanceTemplateStep();
    // The target distance's value text; empty while it is undefined.
    std::wstring targetLoadText() const override;

protected:
    EditorLayout layout() const override;
};
