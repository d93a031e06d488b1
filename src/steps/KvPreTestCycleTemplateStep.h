/*
 * Declares a pre-test step that adds only its constructor and class name to TemplatePreTestStep;
 * the rest of its behaviour is inherited.
 */
#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a cycle template test.
class KvPreTestCycleTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestCycleTemplateStep();

    static constexpr std::wstring_view kClassName = L"KvPreTestCycleTemplateStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
};
