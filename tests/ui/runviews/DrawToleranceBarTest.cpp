/*
 * Draws tolerance bars through the cairo device context into surfaces held in memory and judges
 * the resulting pixels. The parameterised cases compare a whole surface with a stored golden
 * picture, and each case supplies the picture's name, the positions and the scale. A separate test
 * needs no stored picture, because it draws two nearly equal positions and compares them with each
 * other. In both, the surface has to be flushed between drawing and reading.
 */
#include "DrawToleranceBar.h"
#include "GoldenImage.h"
#include "NimbralOSXPDeviceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BarCase {
    const char* golden;
    double p;
    double q;
    bool oneSided;
    double scale;
};

class DrawToleranceBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(DrawToleranceBarTest, DrawsAsTheGolden) {
    const BarCase& c = GetParam();
    // The surface grows with the scale, so the case at 3.0 draws on 660 by 120 pixels instead of
    // 220 by 40.
    TestSurface surface(static_cast<int>(220 * c.scale), static_cast<int>(40 * c.scale));
    const SmartCountedPtr<NimbralOSXPDeviceContext> dc(new NimbralOSXPDeviceContext(surface.surface()));
    DrawToleranceBar(SmartCountedPtr<NimbralOSDeviceContext>(dc), 10, static_cast<int>(15 * c.scale),
                     static_cast<int>(200 * c.scale), 10, 0, c.p, c.q, c.oneSided, c.scale);
    // Cairo may still hold back drawing, so the pixels are complete only after the flush.
    cairo_surface_flush(surface.surface());
    EXPECT_EQ(CompareWithGolden(surface, c.golden), "");
}

INSTANTIATE_TEST_SUITE_P(Positions, DrawToleranceBarTest,
                         testing::Values(BarCase{"tolerance-bar-half", 0.5, 0.0, false, 1.0},
                                         BarCase{"tolerance-bar-at-limit", 1.0 - 4e-8, 0.0, false, 1.0},
                                         BarCase{"tolerance-bar-over", 1.2, 0.0, false, 1.0},
                                         BarCase{"tolerance-bar-upper", 0.0, 0.5, false, 1.0},
                                         BarCase{"tolerance-bar-one-sided", 0.0, 0.5, true, 1.0},
                                         BarCase{"tolerance-bar-printed", 0.5, 0.0, false, 3.0}),
                         [](const testing::TestParamInfo<BarCase>& info) {
                             std::string name = info.param.golden;
                             // GoogleTest allows no hyphens in parameter names, so
                             // "tolerance-bar-half" becomes "tolerancebarhalf". The golden names
                             // must stay distinct without their hyphens.
                             std::erase(name, '-');
                             return name;
                         });

// A position a hair below its limit is drawn as the limit: the same picture as 1 exactly.
TEST(DrawToleranceBarLimitTest, APositionWithinFiveHundredMillionthsOfTheLimitIsTheLimit) {
    std::vector<std::uint32_t> pictures[2];
    const double positions[2] = {1.0, 1.0 - 4e-8};
    for (int i = 0; i < 2; ++i) {
        TestSurface surface(220, 40);
        const SmartCountedPtr<NimbralOSXPDeviceContext> dc(new NimbralOSXPDeviceContext(surface.surface()));
        DrawToleranceBar(SmartCountedPtr<NimbralOSDeviceContext>(dc), 10, 15, 200, 10, 0, positions[i], 0.0,
                         false, 1.0);
        cairo_surface_flush(surface.surface());
        // One pixel row across the full width stands for the picture, so a difference confined to
        // other rows would not show here.
        for (int x = 0; x < 220; ++x)
            pictures[i].push_back(surface.rgb(x, 17));
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

} // namespace
