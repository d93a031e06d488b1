#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a distance template test: list A with its load-or-distance switch on distance.
class KvPreTestDistanceTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestDistanceTemplateStep();

    static constexpr std::wstring_view kClassName = L"KvPreTestDistanceTemplateStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
};
