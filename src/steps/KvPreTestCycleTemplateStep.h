#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a cycle template test.
class KvPreTestCycleTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestCycleTemplateStep();

    std::wstring className() const override { return L"KvPreTestCycleTemplateStep"; }
};
