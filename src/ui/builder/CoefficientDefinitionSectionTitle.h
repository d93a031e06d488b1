#pragma once

#include "CoefficientDefinitionSection.h"

// The coefficient's full name in large type at the top of the stack; no visible header.
class CoefficientDefinitionSectionTitle : public CoefficientDefinitionSection {
public:
    using CoefficientDefinitionSection::CoefficientDefinitionSection;

    bool showsHeaderRule() const override { return false; }
    bool showsTitle() const override { return false; }
    bool isCollapsible() const override { return false; }
    std::int32_t fullHeight() const override { return 28; }
    std::wstring titleText() const override { return L"CoefficientSectionTitle"; }
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;
};
