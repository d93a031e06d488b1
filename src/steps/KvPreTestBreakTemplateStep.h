#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a break template test.
class KvPreTestBreakTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestBreakTemplateStep();

    std::wstring className() const override { return L"KvPreTestBreakTemplateStep"; }
};
