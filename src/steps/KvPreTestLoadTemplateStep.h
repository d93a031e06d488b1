#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a load template test; its run action leaves the display's units alone.
class KvPreTestLoadTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestLoadTemplateStep();

    std::wstring className() const override { return L"KvPreTestLoadTemplateStep"; }
};
