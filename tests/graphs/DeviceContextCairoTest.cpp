/*
 * Draws text, dashed lines, arcs, shapes and clipped fills with DeviceContextCairo on small
 * surfaces and then reads the pixels back. Most tests walk a table whose cases hold a drawing
 * callback and the pixels or ink limits expected from it, and each case gets its own surface so
 * that no ink carries over. ExpectProbes checks single pixels, while InkOf reduces a surface to
 * the box around its ink, which suits text whose exact glyph shapes are not fixed. The dashed
 * figures are also compared with stored golden images. The device draws through the surface's
 * context, so the surface has to be made first.
 */
#include "BaseException.h"
#include "DeviceContextCairo.h"
#include "GoldenImage.h"
#include "NimbralOSXPTextStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Vantrel::OSIndependence::XP2;
using Vantrel::Geometry::Point2;
using Vantrel::Geometry::Rectangle2;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The fourth number is transparency, not opacity: 0 draws solid, while the fully transparent fill
// further down passes 255 and must leave no ink.
const NimbralOSColor kBlack{0, 0, 0, 0, false};
const NimbralOSColor kRed{255, 0, 0, 0, false};

// One pixel to look at and whether ink must be there. A false entry catches ink in the wrong
// place, just as a true one catches missing ink.
struct Probe {
    int x;
    int y;
    bool inked;
};

void ExpectProbes(const TestSurface& surface, const std::vector<Probe>& probes, const std::string& what) {
    // EXPECT instead of ASSERT keeps the loop going after a mismatch, so one run reports each
    // wrong pixel of the case.
    for (const Probe& probe : probes)
        EXPECT_EQ(surface.inked(probe.x, probe.y), probe.inked)
            << what << " at (" << probe.x << ", " << probe.y << ")";
}

// The box around every inked pixel, right and bottom outside; empty (0, 0, 0, 0) when nothing is inked.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

InkBox InkOf(const TestSurface& surface, int width, int height) {
    // The box starts inside out, with left and top at the far edges, so the first inked pixel sets
    // all four sides. A single pixel at (5, 7) gives left 5, top 7, right 6 and bottom 8.
    InkBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface.inked(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    // Ink in any column makes right at least 1, so 0 can only mean a blank surface, and the
    // inside-out start values are then replaced by zeros.
    return box.right == 0 ? InkBox{} : box;
}

} // namespace

// Each case gives a range for the left and the right edge of the ink, because glyph widths depend
// on the font. Centred text must start between 60 and 100 and end between 100 and 140, so it
// straddles the middle of the line near x = 100.
TEST(DeviceContextCairoTest, TextIsAlignedInItsRectangleAndClippedToIt) {
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0));
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        int leftFrom, leftTo, rightFrom, rightTo;
    };
    // The fractions show that the rectangle works on whole pixels: 10.9 lets ink start at column
    // 10, and the far edge at 190.9 lets it end at 191, right being exclusive. The clipped case
    // does the same with 30.7 and 50.7, giving 30 and 51.
    const Rectangle2 line(10.9, 10.9, 180, 40);
    const Case cases[] = {
        {"left", [&](DeviceContext& d) { d.drawTextLeft(line, L"MMM", kBlack, style); }, 10, 13, 40, 190},
        {"centred", [&](DeviceContext& d) { d.drawTextCentred(line, L"MMM", kBlack, style); }, 60, 100, 100, 140},
        {"right", [&](DeviceContext& d) { d.drawTextRight(line, L"MMM", kBlack, style); }, 20, 170, 187, 191},
        {"left plain", [&](DeviceContext& d) { d.drawTextLeftPlain(line, L"MMM", kBlack); }, 10, 13, 20, 190},
        {"right plain", [&](DeviceContext& d) { d.drawTextRightPlain(line, L"MMM", kBlack); }, 20, 180, 187, 191},
        {"clipped to its whole pixels",
         [&](DeviceContext& d) { d.drawTextLeft(Rectangle2(30.7, 20.7, 20, 10), L"MMMMMMMM", kBlack, style); }, 30,
         33, 45, 51},
    };
    for (const Case& c : cases) {
        TestSurface surface(200, 60);
        DeviceContextCairo device(surface.context());
        c.draw(device);
        const InkBox ink = InkOf(surface, 200, 60);
        EXPECT_GE(ink.left, c.leftFrom) << c.name;
        EXPECT_LE(ink.left, c.leftTo) << c.name;
        EXPECT_GE(ink.right, c.rightFrom) << c.name;
        EXPECT_LE(ink.right, c.rightTo) << c.name;
        // Vertically centred in the line, never outside it.
        EXPECT_GE(ink.top, 10) << c.name;
        EXPECT_LE(ink.bottom, 50) << c.name;
        // The line's middle is near row 30; the tolerance allows for capitals not filling their
        // line evenly. The clipped case also fits, since its box from 20.7 to 30.7 has its middle
        // near row 25.
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 6.0) << c.name;
    }
}

TEST(DeviceContextCairoTest, TextSizeIsTheHeightOfItsLine) {
    // The sizes rise from case to case, so the ink height must grow each time; starting at 0 lets
    // the first size pass only if it leaves ink.
    int previous = 0;
    for (const int size : {12, 24, 48}) {
        const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", size, 0));
        TestSurface surface(300, 100);
        DeviceContextCairo(surface.context()).drawTextLeft(Rectangle2(0, 0, 300, 100), L"Hg", kBlack, style);
        const InkBox ink = InkOf(surface, 300, 100);
        // "Hg" reaches both above and below the small letters, so its ink nearly fills the line.
        // Size 24 must give between 16 and 24 rows of ink.
        EXPECT_LE(ink.bottom - ink.top, size) << size;
        EXPECT_GE(ink.bottom - ink.top, size * 2 / 3) << size;
        EXPECT_GT(ink.bottom - ink.top, previous) << size;
        previous = ink.bottom - ink.top;
    }
}

TEST(DeviceContextCairoTest, WidthsCountTheFirstCharactersAndAnEmptyStyleIsRefused) {
    TestSurface surface(10, 10);
    DeviceContextCairo device(surface.context());
    // The second argument counts characters from the start of the text. A count past the end, such
    // as 99 for two characters, measures the whole text, and zero or a negative count measures
    // nothing.
    EXPECT_EQ(device.textWidth(L"ab", 1), device.textWidth(L"a", 1));
    EXPECT_EQ(device.textWidth(L"ab", 99), device.textWidth(L"ab", 2));
    EXPECT_GT(device.textWidth(L"ab", 2), device.textWidth(L"ab", 1));
    EXPECT_EQ(device.textWidth(L"ab", 0), 0);
    EXPECT_EQ(device.textWidth(L"ab", -1), 0);
    // A default-made style points at no text style, and drawing with it must throw instead of
    // falling back to some other font.
    const DeviceContext::Style none;
    EXPECT_THROW(device.drawTextLeft(Rectangle2(0, 0, 10, 10), L"x", kBlack, none), BaseException);
    EXPECT_THROW(device.drawTextRight(Rectangle2(0, 0, 10, 10), L"x", kBlack, none), BaseException);
}

TEST(DeviceContextCairoTest, GdiDashedLineSitsOnWholePixelsAndMarchesWithThePhase) {
    // A 100-pixel line: phase 0 draws 0-10, 20-30, ...; phase 15 a lead dash 0-5, then 15-25, ... 95-100.
    struct Case {
        int phase;
        std::vector<int> inked;
        std::vector<int> blank;
    };
    const Case cases[] = {
        {0, {1, 9, 21, 41, 61, 81, 89}, {11, 19, 31, 51, 71, 91, 99}},
        {15, {1, 4, 16, 24, 36, 56, 76, 96, 99}, {6, 14, 26, 34, 46, 66, 86}},
    };
    for (const Case& c : cases) {
        TestSurface surface(110, 20);
        DeviceContextCairo device(surface.context());
        // Truncation and rounding differ here: 10.9 truncates to row 10 but would round to row 11,
        // which the loop below requires to be blank.
        device.drawDashedLineGdi(Point2(0.7, 10.9), Point2(100.7, 10.9), c.phase, kBlack);
        for (int x : c.inked) {
            // Aliased on the truncated row: the row is fully black, its neighbours untouched.
            EXPECT_EQ(surface.rgb(x, 10), 0x000000u) << "phase " << c.phase << " x " << x;
            EXPECT_FALSE(surface.inked(x, 9)) << "phase " << c.phase << " x " << x;
            EXPECT_FALSE(surface.inked(x, 11)) << "phase " << c.phase << " x " << x;
        }
        for (int x : c.blank)
            EXPECT_FALSE(surface.inked(x, 10)) << "phase " << c.phase << " x " << x;
        // An empty string from the comparison means the drawing matches. Phase 15 is the case
        // stored as an image because it has the short dash at the start and another cut off at the
        // end.
        if (c.phase == 15) {
            EXPECT_EQ(CompareWithGolden(surface, "gdi_dashed_line_phase_15"), "");
        }
    }
}

TEST(DeviceContextCairoTest, DashedCircleAtPhase61IsTheOneAtPhase1) {
    TestSurface at61(64, 64);
    TestSurface at1(64, 64);
    // The dash pattern repeats every 60 degrees, so phase 61 equals phase 1. Both surfaces are
    // held against the same golden image, which ties them to each other as well as to the stored
    // drawing.
    DeviceContextCairo(at61.context()).drawDashedCircle(Point2(32, 32), 25, 61, 10, kBlack, 0);
    DeviceContextCairo(at1.context()).drawDashedCircle(Point2(32, 32), 25, 1, 10, kBlack, 0);
    EXPECT_EQ(CompareWithGolden(at61, "dashed_circle_phase_61"), "");
    EXPECT_EQ(CompareWithGolden(at1, "dashed_circle_phase_61", 0), "");
}

// Angles grow counter-clockwise while pixel rows grow downwards, so 45 degrees lies at (30 + 14,
// 30 - 14) = (44, 16). In the last case 4.5 pi to 5 pi is 90 to 180 degrees after whole turns are
// dropped, which leaves the upper-left quarter.
TEST(DeviceContextCairoTest, ArcsRunCounterClockwiseAsSeenWithYUp) {
    struct Case {
        const char* name;
        double start;
        double end;
        std::vector<Probe> probes;
    };
    // Centre (30, 30), radius 20: the probes sit on the circle at 45, 135, 225 and 315 degrees (y up).
    const Case cases[] = {
        {"upper-right quarter", 0.0, kPi / 2, {{44, 16, true}, {16, 16, false}, {16, 44, false}, {44, 44, false}}},
        {"right half", 3 * kPi / 2, kPi / 2, {{44, 16, true}, {44, 44, true}, {16, 16, false}, {16, 44, false}}},
        {"angles beyond a turn", 4 * kPi + kPi / 2, 5 * kPi, {{16, 16, true}, {44, 16, false}, {44, 44, false}}},
    };
    for (const Case& c : cases) {
        TestSurface surface(60, 60);
        DeviceContextCairo(surface.context()).drawArc(Point2(30, 30), 20, c.start, c.end, kBlack, 0);
        ExpectProbes(surface, c.probes, c.name);
    }
}

TEST(DeviceContextCairoTest, ShapesAndFillsLandWhereTheirPixelsSay) {
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        std::vector<Probe> probes;
    };
    // Probes sit where a small slip would show. With corner diameter 20 the corner circle is
    // centred at (20, 20), and the middle of pixel (11, 11) lies about 12 away, beyond the radius
    // of 10, so it stays blank. A diameter of 0.6 must leave the corners square. The line of width
    // 5 around y = 30 covers 27.5 to 32.5, so rows 28 and 31 are inked and row 25 is not.
    const Case cases[] = {
        {"circle outline", [](DeviceContext& d) { d.drawCircle(Point2(30, 30), 10, kBlack, 0); },
         {{40, 30, true}, {30, 20, true}, {30, 30, false}}},
        {"circle beyond the largest radius", [](DeviceContext& d) { d.drawCircle(Point2(30, 30), 10001, kBlack, 0); },
         {{30, 30, false}, {0, 0, false}, {59, 59, false}}},
        {"filled circle", [](DeviceContext& d) { d.fillCircle(Point2(30, 30), 10, kRed); },
         {{30, 30, true}, {37, 30, true}, {45, 30, false}}},
        {"rectangle outline", [](DeviceContext& d) { d.drawRectOutline(Rectangle2(10.5, 10.5, 20, 20), kBlack, 1); },
         {{10, 20, true}, {30, 20, true}, {20, 20, false}}},
        {"polygon closed back to its first point",
         [](DeviceContext& d) { d.fillPolygon({Point2(10, 10), Point2(50, 10), Point2(10, 50)}, kBlack); },
         {{15, 15, true}, {40, 12, true}, {45, 45, false}}},
        {"empty polygon", [](DeviceContext& d) { d.fillPolygon({}, kBlack); }, {{0, 0, false}, {30, 30, false}}},
        {"wide line", [](DeviceContext& d) { d.drawLine(Point2(5, 30), Point2(55, 30), kBlack, 5); },
         {{30, 28, true}, {30, 31, true}, {30, 25, false}}},
        {"rounded rectangle fill leaves its corners",
         [](DeviceContext& d) { d.fillRoundRect(Rectangle2(10, 10, 40, 40), 20.9, kBlack); },
         {{11, 11, false}, {48, 11, false}, {48, 48, false}, {11, 48, false}, {30, 11, true}, {11, 30, true},
          {30, 30, true}}},
        {"square corners without a diameter",
         [](DeviceContext& d) { d.fillRoundRect(Rectangle2(10, 10, 40, 40), 0.6, kBlack); },
         {{10, 10, true}, {49, 49, true}, {9, 9, false}}},
        {"rounded rectangle outline",
         [](DeviceContext& d) { d.drawRoundRect(Rectangle2(10.5, 10.5, 40, 40), 20, kBlack); },
         {{30, 10, true}, {10, 30, true}, {11, 11, false}, {30, 30, false}}},
        {"path through its points",
         [](DeviceContext& d) {
             // Half coordinates centre a one-pixel stroke on a pixel row. The path must stay open:
             // a line from the last point back to the first would cross (30, 30), where the probe
             // expects no ink.
             const auto path = d.makePath({Point2(5, 5.5), Point2(55, 5.5), Point2(55, 55)});
             d.strokePath(*path, kBlack);
         },
         {{30, 5, true}, {55, 30, true}, {30, 30, false}}},
        {"path of one point", [](DeviceContext& d) { d.strokePath(*d.makePath({Point2(5, 5)}), kBlack); },
         {{5, 5, false}, {4, 4, false}}},
        {"fully transparent fill", [](DeviceContext& d) { d.fillRect(Rectangle2(0, 0, 60, 60), {0, 0, 0, 255, false}); },
         {{30, 30, false}}},
    };
    for (const Case& c : cases) {
        TestSurface surface(60, 60);
        DeviceContextCairo device(surface.context());
        c.draw(device);
        ExpectProbes(surface, c.probes, c.name);
    }
}

TEST(DeviceContextCairoTest, ClipStackPutsBackWhatWasSaved) {
    // Each drawing ends by filling the whole surface; the probes show where the clip let it through.
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> clip;
        std::vector<Probe> probes;
    };
    // The two rectangles are the left and middle thirds of the surface, and the probes at x = 10,
    // 30 and 50 look at one third each.
    const Rectangle2 left(0, 0, 20, 60);
    const Rectangle2 middle(20, 0, 20, 60);
    const Case cases[] = {
        {"intersected rectangle", [&](DeviceContext& d) { d.intersectClipRectangle(left); },
         {{10, 30, true}, {30, 30, false}, {50, 30, false}}},
        {"excluded rectangle", [&](DeviceContext& d) { d.excludeClipRectangle(middle); },
         {{10, 30, true}, {30, 30, false}, {50, 30, true}}},
        {"ellipse", [](DeviceContext& d) { d.intersectClipEllipse(Rectangle2(0, 0, 60, 60)); },
         {{30, 30, true}, {1, 1, false}, {58, 58, false}}},
        {"restore of a clip-less save keeps the later clip",
         [&](DeviceContext& d) {
             // No clip is set when this save is made, so the restore has nothing to return to and
             // leaves the left third as the clip.
             d.saveClip();
             d.intersectClipRectangle(left);
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, false}}},
        {"restore of a saved clip widens a later narrowing",
         [&](DeviceContext& d) {
             // Here the save holds a real clip, everything but the middle third, so the restore
             // undoes the narrowing and x = 50 is filled again.
             d.excludeClipRectangle(middle);
             d.saveClip();
             d.intersectClipRectangle(left);
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, false}, {50, 30, true}}},
        {"restore with nothing saved does nothing",
         [&](DeviceContext& d) {
             d.intersectClipRectangle(left);
             d.restoreClip();
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, false}}},
        {"saves and restores nest",
         [&](DeviceContext& d) {
             // The saves unwind in reverse: after the reset, the first restore brings back columns
             // 0 to 20 and the second 0 to 40. That is why x = 30 is filled and x = 50 is not.
             d.intersectClipRectangle(Rectangle2(0, 0, 40, 60));
             d.saveClip();
             d.intersectClipRectangle(left);
             d.saveClip();
             d.resetClip();
             d.restoreClip();
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, true}, {50, 30, false}}},
        {"reset removes the clip", [&](DeviceContext& d) {
             d.intersectClipRectangle(left);
             d.resetClip();
         },
         {{10, 30, true}, {30, 30, true}, {50, 30, true}}},
    };
    for (const Case& c : cases) {
        TestSurface surface(60, 60);
        DeviceContextCairo device(surface.context());
        c.clip(device);
        // The clip callbacks draw nothing themselves; this fill makes the resulting clip visible.
        device.fillRect(Rectangle2(0, 0, 60, 60), kBlack);
        ExpectProbes(surface, c.probes, c.name);
    }
}
