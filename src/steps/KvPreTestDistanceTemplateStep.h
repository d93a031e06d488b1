#pragma once

#include "TemplatePreTestStep.h"

#include <string>

// The first step of a distance template test: list A with its load-or-distance switch on distance.
class KvPreTestDistanceTemplateStep : public TemplatePreTestStep {
public:
    KvPreTestDistanceTemplateStep();

    std::wstring className() const override { return L"KvPreTestDistanceTemplateStep"; }
};
