#pragma once

#include "CoefficientDefinitionSection.h"

// A double rule between the coefficient's own sections and the tool's; it looks the same collapsed and
// expanded, its full height being the header's.
class CoefficientDefinitionDivider : public CoefficientDefinitionSection {
public:
    using CoefficientDefinitionSection::CoefficientDefinitionSection;

    bool showsHeaderRule() const override { return false; }
    bool showsTitle() const override { return false; }
    bool isCollapsible() const override { return false; }
    std::int32_t fullHeight() const override { return 16; }
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;
};
