#pragma once

#include "CoefficientDefinitionSection.h"

// The tab row of a tool's coefficients: one 100-wide tab per tool coefficient, the current one outlined
// with slanted sides. A press on another tab posts the update event with that coefficient's label as the
// third text, so that the owner reopens the page on it.
class CoefficientDefinitionSectionTabs : public CoefficientDefinitionSection {
public:
    using CoefficientDefinitionSection::CoefficientDefinitionSection;

    static constexpr std::int32_t kTabWidth = 100;
    static constexpr std::int32_t kTabHeight = 28;

    bool showsHeaderRule() const override { return false; }
    bool showsTitle() const override { return false; }
    bool isCollapsible() const override { return false; }
    std::int32_t fullHeight() const override { return 28; }
    // A left press or release inside (x, y, |width|, 28), bounds included.
    bool hitTitleBar(const ZendalLayoutEvent& event, std::int32_t offset) const override;
    // Only a left press on a tab counts: another tab than the current clears every focus and posts.
    bool handleClick(const ZendalLayoutEvent& event, std::int32_t offset) override;
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;

    // The left edge of tab i as last drawn.
    std::int32_t tabLeft(std::int32_t index) const { return x() + 10 + kTabWidth * index; }
};
