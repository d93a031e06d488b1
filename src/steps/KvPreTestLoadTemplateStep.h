#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a load template test; its run action leaves the display's units alone.
class KvPreTestLoadTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestLoadTemplateStep();

    static constexpr std::wstring_view kClassName = L"KvPreTestLoadTemplateStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
};
