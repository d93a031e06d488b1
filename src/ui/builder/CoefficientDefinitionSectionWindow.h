#pragma once

#include "CoefficientDefinitionSection.h"

// The info window's section: a titled header with the mark and the rule over 80 units of height; it
// builds no controls.
class CoefficientDefinitionSectionWindow : public CoefficientDefinitionSection {
public:
    using CoefficientDefinitionSection::CoefficientDefinitionSection;

    std::int32_t fullHeight() const override { return 80; }
    std::wstring titleText() const override { return L"CoefficientSectionWindow"; }
};
