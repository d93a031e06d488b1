/*
 * Checks DeviceContextWin32GDIPlus by drawing on small surfaces and reading the pixels back, from
 * text, lines and clips to gradients, sign marks, shaded bars and long paths. Table-driven tests
 * run a callback per case on a fresh surface, then ask ExpectProbes about single pixels or InkOf
 * for the box around the ink. Golden images cover drawings too rich for a few probes. InkMask and
 * StrayInk compare two renderings of one path while forgiving a shift of one pixel. The sign mark
 * test also installs its own main object, which records the pictures the device asks for.
 */
#include "DeviceContextWin32GDIPlus.h"
#include "../os/PictureOSMain.h"
#include "BaseException.h"
#include "DcDrawingPathWin32GDIPlus.h"
#include "GoldenImage.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace Vantrel::OSIndependence::XP2;
using Vantrel::Geometry::Point2;
using Vantrel::Geometry::Rectangle2;

namespace {

using NimbralOSColors::kBlack;
using NimbralOSColors::kRed;

// Expected state of one pixel after a drawing. Cases mix inked and blank probes, so a shape that
// is too large fails as surely as one that is missing.
struct Probe {
    int x;
    int y;
    bool inked;
};

// The case name passed as what goes into the failure message with the coordinates, because a
// failure in a table would otherwise not tell which case it came from.
void ExpectProbes(const TestSurface& surface, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& probe : probes)
        EXPECT_EQ(surface.inked(probe.x, probe.y), probe.inked)
            << what << " at (" << probe.x << ", " << probe.y << ")";
}

// The box around every inked pixel, right and bottom outside; empty (0, 0, 0, 0) when nothing is inked.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

InkBox InkOf(const TestSurface& surface, int width, int height) {
    // Left and top begin at the surface size and right and bottom at 0, values that the first
    // inked pixel replaces. Right and bottom are kept one past the ink, so right minus left is the
    // width without a correction.
    InkBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface.inked(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    // A right of 0 means that no pixel was inked, and callers then get zeros instead of the
    // inside-out start values.
    return box.right == 0 ? InkBox{} : box;
}

// A path some other device made.
class ForeignPath : public DcDrawingPath {};

} // namespace

// The callbacks cover several text calls with the same limits: alignment number 1 must land where
// drawTextCentred does, and the single-line call where drawTextLeft does. The true before the
// style asks for a transparent background.
TEST(DeviceContextWin32GDIPlusTest, TextIsAlignedInItsRectangleAndClippedToIt) {
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0));
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        int leftFrom, leftTo, rightFrom, rightTo;
    };
    // The fractional origin makes the whole-pixel rule visible: ink may start at column 10
    // although the rectangle starts at 10.9, and may end at 191 although it ends at 190.9.
    const Rectangle2 line(10.9, 10.9, 180, 40);
    const Case cases[] = {
        {"left", [&](DeviceContext& d) { d.drawTextLeft(line, L"MMM", kBlack, true, style); }, 10, 13, 40,
         190},
        {"centred", [&](DeviceContext& d) { d.drawTextCentred(line, L"MMM", kBlack, true, style); }, 60, 100,
         100, 140},
        {"right", [&](DeviceContext& d) { d.drawTextRight(line, L"MMM", kBlack, true, style); }, 20, 170, 187,
         191},
        {"single line", [&](DeviceContext& d) { d.drawTextSingleLine(line, L"MMM", kBlack, true, style); },
         10, 13, 40, 190},
        {"aligned by number",
         [&](DeviceContext& d) { d.drawAlignedText(1, line, L"MMM", kBlack, true, style); }, 60, 100, 100,
         140},
        {"left plain", [&](DeviceContext& d) { d.drawTextLeftCurrentFont(line, L"MMM", kBlack, true); }, 10,
         13, 20, 190},
        {"right plain", [&](DeviceContext& d) { d.drawTextRightCurrentFont(line, L"MMM", kBlack, true); }, 20,
         180, 187, 191},
        {"clipped to its whole pixels",
         [&](DeviceContext& d) {
             d.drawTextLeft(Rectangle2(30.7, 20.7, 20, 10), L"MMMMMMMM", kBlack, true, style);
         },
         30, 33, 45, 51},
    };
    for (const Case& c : cases) {
        TestSurface surface(200, 60);
        DeviceContextWin32GDIPlus device(surface.context());
        c.draw(device);
        const InkBox ink = InkOf(surface, 200, 60);
        EXPECT_GE(ink.left, c.leftFrom) << c.name;
        EXPECT_LE(ink.left, c.leftTo) << c.name;
        EXPECT_GE(ink.right, c.rightFrom) << c.name;
        EXPECT_LE(ink.right, c.rightTo) << c.name;
        // Vertically centred in the line, never outside it.
        EXPECT_GE(ink.top, 10) << c.name;
        EXPECT_LE(ink.bottom, 50) << c.name;
        // Six rows of slack around row 30 cover the uneven space above and below capitals, and
        // also the clipped case, whose box is centred near row 25.
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 6.0) << c.name;
    }
}

TEST(DeviceContextWin32GDIPlusTest, TextSizeIsTheHeightOfItsLine) {
    // Carries the ink height from one size to the next, so that each larger size must leave
    // strictly taller ink.
    int previous = 0;
    for (const int size : {12, 24, 48}) {
        const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", size, 0));
        TestSurface surface(300, 100);
        DeviceContextWin32GDIPlus(surface.context())
            .drawTextLeft(Rectangle2(0, 0, 300, 100), L"Hg", kBlack, true, style);
        const InkBox ink = InkOf(surface, 300, 100);
        EXPECT_LE(ink.bottom - ink.top, size) << size;
        // The lower limit is two thirds of the size in whole numbers, 8, 16 and 32 rows, which
        // rules out a font that merely fits in the line but is far too small.
        EXPECT_GE(ink.bottom - ink.top, size * 2 / 3) << size;
        EXPECT_GT(ink.bottom - ink.top, previous) << size;
        previous = ink.bottom - ink.top;
    }
}

TEST(DeviceContextWin32GDIPlusTest, WidthsCountTheFirstCharactersAndAnEmptyStyleIsRefused) {
    TestSurface surface(10, 10);
    DeviceContextWin32GDIPlus device(surface.context());
    // The count limits the measured text to its first characters. It is cut to the text's length,
    // so 99 acts as 2 for "ab", and counts of 0 and -1 both give width 0.
    EXPECT_EQ(device.textWidthCurrentFont(L"ab", 1), device.textWidthCurrentFont(L"a", 1));
    EXPECT_EQ(device.textWidthCurrentFont(L"ab", 99), device.textWidthCurrentFont(L"ab", 2));
    EXPECT_GT(device.textWidthCurrentFont(L"ab", 2), device.textWidthCurrentFont(L"ab", 1));
    EXPECT_EQ(device.textWidthCurrentFont(L"ab", 0), 0);
    EXPECT_EQ(device.textWidthCurrentFont(L"ab", -1), 0);
    // This style holds no text style object; both the left and the right drawing call must refuse
    // it with a BaseException.
    const DeviceContext::Style none;
    EXPECT_THROW(device.drawTextLeft(Rectangle2(0, 0, 10, 10), L"x", kBlack, true, none), BaseException);
    EXPECT_THROW(device.drawTextRight(Rectangle2(0, 0, 10, 10), L"x", kBlack, true, none), BaseException);
}

TEST(DeviceContextWin32GDIPlusTest, GdiDashedLineSitsOnWholePixelsAndMarchesWithThePhase) {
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
        DeviceContextWin32GDIPlus device(surface.context());
        // Both ends carry fractions that must be dropped: x runs from 0 to 100 and y = 10.9
        // becomes row 10. Rounding would move the line to row 11, which must stay blank.
        device.drawDashedLineGdi(Point2{0.7, 10.9}, Point2{100.7, 10.9}, c.phase, kBlack);
        for (int x : c.inked) {
            // Aliased on the truncated row: the row is fully black, its neighbours untouched.
            EXPECT_EQ(surface.rgb(x, 10), 0x000000u) << "phase " << c.phase << " x " << x;
            EXPECT_FALSE(surface.inked(x, 9)) << "phase " << c.phase << " x " << x;
            EXPECT_FALSE(surface.inked(x, 11)) << "phase " << c.phase << " x " << x;
        }
        for (int x : c.blank)
            EXPECT_FALSE(surface.inked(x, 10)) << "phase " << c.phase << " x " << x;
        // The stored image is made for phase 15, with its short dashes at both ends; phase 0
        // relies on the probes alone.
        if (c.phase == 15) {
            EXPECT_EQ(CompareWithGolden(surface, "gdi_dashed_line_phase_15"), "");
        }
    }
}

TEST(DeviceContextWin32GDIPlusTest, DashedCircleAtPhase61IsTheOneAtPhase1) {
    TestSurface at61(64, 64);
    TestSurface at1(64, 64);
    // Phases 61 and 1 differ by the 60 degrees after which the dashes repeat, so both circles must
    // match one golden image.
    DeviceContextWin32GDIPlus(at61.context()).drawDashedCircle(Point2{32, 32}, 25, 61, kBlack, 0);
    DeviceContextWin32GDIPlus(at1.context()).drawDashedCircle(Point2{32, 32}, 25, 1, kBlack, 0);
    EXPECT_EQ(CompareWithGolden(at61, "dashed_circle_phase_61"), "");
    EXPECT_EQ(CompareWithGolden(at1, "dashed_circle_phase_61", 0), "");
}

// The circle's points at 45-degree steps lie about 14 pixels from the centre in x and y, which
// gives the probes at 16 and 44. The right half starts at 270 degrees and ends at 90, so the arc
// has to run on through 0 instead of sweeping back over the left side.
TEST(DeviceContextWin32GDIPlusTest, ArcsRunCounterClockwiseAsSeenWithYUp) {
    struct Case {
        const char* name;
        double start;
        double end;
        std::vector<Probe> probes;
    };
    // Centre (30, 30), radius 20: the probes sit on the circle at 45, 135, 225 and 315 degrees (y up).
    const Case cases[] = {
        {"upper-right quarter",
         0.0,
         std::numbers::pi / 2,
         {{44, 16, true}, {16, 16, false}, {16, 44, false}, {44, 44, false}}},
        {"right half",
         3 * std::numbers::pi / 2,
         std::numbers::pi / 2,
         {{44, 16, true}, {44, 44, true}, {16, 16, false}, {16, 44, false}}},
        {"angles beyond a turn",
         4 * std::numbers::pi + std::numbers::pi / 2,
         5 * std::numbers::pi,
         {{16, 16, true}, {44, 16, false}, {44, 44, false}}},
    };
    for (const Case& c : cases) {
        TestSurface surface(60, 60);
        DeviceContextWin32GDIPlus(surface.context()).drawArc(Point2{30, 30}, 20, c.start, c.end, kBlack, 0);
        ExpectProbes(surface, c.probes, c.name);
    }
}

TEST(DeviceContextWin32GDIPlusTest, ShapesAndFillsLandWhereTheirPixelsSay) {
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        std::vector<Probe> probes;
    };
    // Half coordinates put a one-pixel outline squarely on pixels: the rectangle from 10.5 to 30.5
    // inks columns 10 and 30. The triangle's long side is x + y = 60, so (40, 12) with sum 52 is
    // inside and (45, 45) with sum 90 is outside. For rounded corners of diameter 20, the middle
    // of (11, 11) is about 12 from the corner circle's centre, more than the radius of 10.
    const Case cases[] = {
        {"circle outline",
         [](DeviceContext& d) { d.drawCircle(Point2{30, 30}, 10, kBlack, 0); },
         {{40, 30, true}, {30, 20, true}, {30, 30, false}}},
        {"circle beyond the largest radius",
         [](DeviceContext& d) { d.drawCircle(Point2{30, 30}, 10001, kBlack, 0); },
         {{30, 30, false}, {0, 0, false}, {59, 59, false}}},
        {"filled circle",
         [](DeviceContext& d) { d.fillCircle(Point2{30, 30}, 10, kRed); },
         {{30, 30, true}, {37, 30, true}, {45, 30, false}}},
        {"rectangle outline",
         [](DeviceContext& d) { d.drawRectangle(Rectangle2(10.5, 10.5, 20, 20), kBlack, 1); },
         {{10, 20, true}, {30, 20, true}, {20, 20, false}}},
        {"polygon closed back to its first point",
         [](DeviceContext& d) {
             d.fillPolygon({Point2{10, 10}, Point2{50, 10}, Point2{10, 50}}, kBlack);
         },
         {{15, 15, true}, {40, 12, true}, {45, 45, false}}},
        {"empty polygon",
         [](DeviceContext& d) { d.fillPolygon({}, kBlack); },
         {{0, 0, false}, {30, 30, false}}},
        {"wide line",
         [](DeviceContext& d) { d.drawLine(Point2{5, 30}, Point2{55, 30}, kBlack, 5); },
         {{30, 28, true}, {30, 31, true}, {30, 25, false}}},
        {"rounded rectangle fill leaves its corners",
         [](DeviceContext& d) { d.fillRoundedRectangle(Rectangle2(10, 10, 40, 40), 20, kBlack); },
         {{11, 11, false},
          {48, 11, false},
          {48, 48, false},
          {11, 48, false},
          {30, 11, true},
          {11, 30, true},
          {30, 30, true}}},
        {"square corners without a diameter",
         [](DeviceContext& d) { d.fillRoundedRectangle(Rectangle2(10, 10, 40, 40), 0, kBlack); },
         {{10, 10, true}, {49, 49, true}, {9, 9, false}}},
        {"rounded rectangle outline",
         [](DeviceContext& d) { d.drawRoundedRectangle(Rectangle2(10.5, 10.5, 40, 40), 20, kBlack); },
         {{30, 10, true}, {10, 30, true}, {11, 11, false}, {30, 30, false}}},
        {"path through its points",
         [](DeviceContext& d) {
             // The device makes the path and the caller owns it until the stroke is done. The
             // probe at (30, 30) lies on the line from the last point back to the first, so it
             // fails if the path gets closed.
             const auto path = d.createPath({Point2{5, 5.5}, Point2{55, 5.5}, Point2{55, 55}});
             d.strokePath(*path, kBlack);
         },
         {{30, 5, true}, {55, 30, true}, {30, 30, false}}},
        {"path of one point",
         [](DeviceContext& d) { d.strokePath(*d.createPath({Point2{5, 5}}), kBlack); },
         {{5, 5, false}, {4, 4, false}}},
        {"fully transparent fill",
         [](DeviceContext& d) {
             d.fillRectangle(Rectangle2(0, 0, 60, 60), {0, 0, 0, 255, false});
         },
         {{30, 30, false}}},
    };
    for (const Case& c : cases) {
        TestSurface surface(60, 60);
        DeviceContextWin32GDIPlus device(surface.context());
        c.draw(device);
        ExpectProbes(surface, c.probes, c.name);
    }
}

TEST(DeviceContextWin32GDIPlusTest, ClipStackPutsBackWhatWasSaved) {
    // Each drawing ends by filling the whole surface; the probes show where the clip let it through.
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> clip;
        std::vector<Probe> probes;
    };
    // Each rectangle is a third of the surface's width, and the probes at x = 10, 30 and 50 each
    // stand for one third.
    const Rectangle2 left(0, 0, 20, 60);
    const Rectangle2 middle(20, 0, 20, 60);
    const Case cases[] = {
        {"intersected rectangle",
         [&](DeviceContext& d) { d.intersectClipRectangle(left); },
         {{10, 30, true}, {30, 30, false}, {50, 30, false}}},
        {"excluded rectangle",
         [&](DeviceContext& d) { d.excludeClipRectangle(middle); },
         {{10, 30, true}, {30, 30, false}, {50, 30, true}}},
        {"ellipse",
         [](DeviceContext& d) { d.intersectClipEllipse(Rectangle2(0, 0, 60, 60)); },
         {{30, 30, true}, {1, 1, false}, {58, 58, false}}},
        {"restore of a clip-less save keeps the later clip",
         [&](DeviceContext& d) {
             // With no clip in force, this save gives the restore nothing to put back. The left
             // rectangle set afterwards therefore stays, and x = 30 remains blank.
             d.saveClip();
             d.intersectClipRectangle(left);
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, false}}},
        {"restore of a saved clip widens a later narrowing",
         [&](DeviceContext& d) {
             // The exclusion comes before the save and so belongs to the saved clip. After the
             // restore the right third is open again, while the middle one is still shut.
             d.excludeClipRectangle(middle);
             d.saveClip();
             d.intersectClipRectangle(left);
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, false}, {50, 30, true}}},
        {"restore with nothing saved does nothing",
         [&](DeviceContext& d) {
             // Neither restore has a matching save, so the clip set before them must survive both.
             d.intersectClipRectangle(left);
             d.restoreClip();
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, false}}},
        {"saves and restores nest",
         [&](DeviceContext& d) {
             // Two saves hold columns 0 to 40 and then 0 to 20. The reset clears just the current
             // clip, not the saved ones, so two restores lead back to 0 to 40 and x = 30 is
             // filled.
             d.intersectClipRectangle(Rectangle2(0, 0, 40, 60));
             d.saveClip();
             d.intersectClipRectangle(left);
             d.saveClip();
             d.resetClip();
             d.restoreClip();
             d.restoreClip();
         },
         {{10, 30, true}, {30, 30, true}, {50, 30, false}}},
        {"reset removes the clip",
         [&](DeviceContext& d) {
             d.intersectClipRectangle(left);
             d.resetClip();
         },
         {{10, 30, true}, {30, 30, true}, {50, 30, true}}},
    };
    for (const Case& c : cases) {
        TestSurface surface(60, 60);
        DeviceContextWin32GDIPlus device(surface.context());
        c.clip(device);
        // Filling the whole surface turns the clip left by the callback into pixels that can be
        // probed.
        device.fillRectangle(Rectangle2(0, 0, 60, 60), kBlack);
        ExpectProbes(surface, c.probes, c.name);
    }
}

// Here the device is built from the two native handles of a NimbralOSXPDeviceContext instead of a
// cairo context, and the pixels are read straight from the image memory.
TEST(DeviceContextWin32GDIPlusTest, DrawsOnTheNativeHandlesOfTheProgramsDeviceContext) {
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 10, 0));
    {
        // The inner scope ends both device contexts before the pixels are read. The drawing device
        // is declared second and so goes first, while the object that gave it its handles still
        // exists.
        NimbralOSXPDeviceContext dc(surface);
        DeviceContextWin32GDIPlus device(dc.nativeHandle(0), dc.nativeHandle(1));
        device.fillRectangle({2.4, 2.6, 10, 5}, {0, 0, 255, 0, false});
        // Rows darken by int(u * 0.1) with u growing by 128 / 12 a row; from the seventh row on red and
        // green would go negative.
        device.drawShadedBar({20, 0, 10, 12}, 0.1, 5, 5, 200, true, true, false);
        device.drawDot({35.5, 25.5}, {0, 255, 0, 0, false});
        device.drawCircle({20, 15}, 20000, kRed, 0); // beyond the largest radius: nothing
        device.drawArc({5, 25}, 3, -std::numbers::pi / 2, 0, kRed, 1);
        device.drawTextWrapped({0, 18, 15, 12}, L"several short words", kRed, true, style);
    }
    // Cairo may still hold back drawing for the surface; the flush completes it before the memory
    // is read directly.
    cairo_surface_flush(surface);
    const auto pixel = [surface](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        // The stride counts bytes, so the row is found with a byte pointer before it is read as
        // 32-bit pixels. RGB24 leaves the top byte undefined, and the mask drops it.
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(3, 3), 0x0000FFu);
    EXPECT_EQ(pixel(11, 6), 0x0000FFu);
    // A new cairo image surface is filled with zeros, so an expected 0 here and below means that
    // the pixel was left alone.
    EXPECT_EQ(pixel(13, 8), 0u);
    EXPECT_EQ(pixel(25, 0), 0x0505C8u);
    EXPECT_EQ(pixel(25, 1), 0x0404C8u);
    // At row 5 u is about 53, so int(5.3) = 5 takes red and green to exactly 0 and the row is
    // still drawn. Row 6 takes off 6, which would give -1, and stays untouched. Blue is not
    // flagged and keeps 200, or 0xC8.
    EXPECT_EQ(pixel(25, 5), 0x0000C8u);
    EXPECT_EQ(pixel(25, 6), 0u);
    EXPECT_EQ(pixel(30, 0), 0u); // a line leaves its last pixel out
    // Asks only for some green, since a dot may cover the pixel partly.
    EXPECT_NE(pixel(35, 25) & 0x00FF00u, 0u);
    // The test releases the surface it created, after the last read, because the pixel lambda
    // looks into the surface's own memory.
    cairo_surface_destroy(surface);
}

// The shade grows by 128 / height in whole numbers, which is 0 for 200 rows. Each row then loses
// int(7.9) = 7 in the flagged red and blue, 100 - 7 = 93 or 0x5D, and green stays at 100 or 0x64.
// The three bar calls must agree on this.
TEST(DeviceContextWin32GDIPlusTest, ShadedBarsTallerThan128PixelsKeepOneColour) {
    for (int which = 0; which < 3; ++which) {
        TestSurface surface(10, 210);
        DeviceContextWin32GDIPlus device(surface.context());
        const Rectangle2 bar(2, 5, 4, 200);
        if (which == 0)
            device.drawShadedBar(bar, 7.9, 100, 100, 100, true, false, true);
        else if (which == 1)
            device.drawShadedBar2(bar, 7.9, 100, 100, 100, true, false, true);
        else
            device.drawShadedBar3(bar, 7.9, 100, 100, 100, true, false, true);
        // The first, a middle and the last row of the bar, which covers rows 5 to 204; the rows
        // just outside must be blank.
        for (const int y : {5, 100, 204})
            EXPECT_EQ(surface.rgb(3, y), 0x5D645Du) << which << " row " << y;
        EXPECT_FALSE(surface.inked(3, 4)) << which;
        EXPECT_FALSE(surface.inked(3, 205)) << which;
    }
}

TEST(DeviceContextWin32GDIPlusTest, PathsStrokeOnlyOnTheDeviceThatMadeThem) {
    TestSurface surface(60, 60);
    DeviceContextWin32GDIPlus device(surface.context());
    // A path of another type is ignored: stroking it must neither throw nor leave ink.
    device.strokePath(ForeignPath(), kBlack);
    EXPECT_EQ(InkOf(surface, 60, 60).right, 0);
    const std::unique_ptr<DcDrawingPath> path = device.createPath({Point2{5, 5.5}, Point2{55, 5.5}});
    // Building the path leaves nothing behind on the context.
    device.fillRectangle(Rectangle2(0, 40, 1, 1), kBlack);
    EXPECT_FALSE(surface.inked(30, 5));
    // Stroked twice on purpose, since a stroke must not use up the path and callers may keep one
    // for repeated drawing.
    device.strokePath(*path, kBlack);
    device.strokePath(*path, kBlack);
    EXPECT_TRUE(surface.inked(30, 5));
}

namespace {

// The inked pixels of the surface, row by row.
std::vector<bool> InkMask(const TestSurface& surface, int width, int height) {
    // Pixels are stored row by row at y * width + x. The product is taken in size_t, as in
    // StrayInk, which must use the same order and width to read the mask.
    std::vector<bool> mask(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[static_cast<std::size_t>(y) * width + x] = surface.inked(x, y);
    return mask;
}

// How many inked pixels of one mask have no inked pixel of the other within one pixel.
int StrayInk(const std::vector<bool>& ink, const std::vector<bool>& other, int width, int height) {
    // The count works in one direction. With ink at (5, 5), a partner at (6, 6) is near enough,
    // but one at (7, 5) makes the pixel stray. Ink found just in other is not counted, so callers
    // run it both ways.
    int stray = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!ink[static_cast<std::size_t>(y) * width + x])
                continue;
            bool near = false;
            // The neighbourhood of up to nine pixels is cut at the mask's edges to stay inside the
            // vector, and both loops stop at the first partner found.
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1) && !near; ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1) && !near; ++nx)
                    near = other[static_cast<std::size_t>(ny) * width + nx];
            stray += near ? 0 : 1;
        }
    return stray;
}

} // namespace

// A device may draw a dense zigzag in a cheaper way than stroking each segment, provided that the
// result stays within one pixel of the full stroke. The test draws each curve both ways and
// compares the ink; a smooth curve must take the ordinary way and match exactly.
TEST(DeviceContextWin32GDIPlusTest, ADenseZigzagIsDrawnWithinOnePixelOfItsFullStroke) {
    constexpr int kWidth = 320, kHeight = 300;
    struct Case {
        const char* name;
        int count;
        double run; // pixels between points
        std::function<double(int)> y;
        // Whether the path is expected to carry steep boxes, the mark of the cheaper drawing.
        bool cheap;
    };
    // The remainder runs from 0 to 100, so y stays between 5 and 295 on the 300-pixel surface. It
    // moves by 41 or -60 from one point to the next, so neighbours lie at least 118 pixels apart
    // in height. The mixed cases switch between this and calm stretches by testing whether i / 60
    // or i / 50 is odd.
    const auto noise = [](int i) { return 5.0 + (i * 7919 % 101) * 2.9; };
    const Case cases[] = {
        {"noise over the whole height", 300, 1.0, noise, true},
        {"noise a little denser than the pixels", 400, 0.75, [](int i) { return 5.0 + (i * 31 % 17) * 17.0; },
         true},
        {"noise with more than two pixels per point", 125, 2.4, noise, true},
        // Turns wide enough for miter joins, whose tips reach beyond the points.
        {"miter turns between bursts of noise", 300, 1.0,
         [&](int i) { return (i / 60) % 2 ? noise(i) : 150.5 + (i % 2) * 4.5 + (i % 3) * 0.7; }, true},
        {"smooth stretches between bursts of noise", 300, 1.0,
         [&](int i) { return (i / 50) % 2 ? noise(i) : 150.0 + 40.0 * std::sin(i * 0.05); }, true},
        {"a smooth curve", 300, 1.0, [](int i) { return 150.0 + 120.0 * std::sin(i * 0.03); }, false},
    };
    for (const Case& c : cases) {
        std::vector<Point2> points;
        // Points start at x = 5.3 and stay on the 320-pixel surface: 400 points at 0.75 end near
        // 304.6, and 125 points at 2.4 near 302.9.
        for (int i = 0; i < c.count; ++i)
            points.push_back({5.3 + i * c.run, c.y(i)});

        // The reference is stroked by cairo itself, without the device, as one black line of width
        // 1 through all the points.
        TestSurface full(kWidth, kHeight);
        cairo_t* cr = full.context();
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, points.front().m_x, points.front().m_y);
        for (const Point2& point : points)
            cairo_line_to(cr, point.m_x, point.m_y);
        cairo_stroke(cr);

        TestSurface drawn(kWidth, kHeight);
        DeviceContextWin32GDIPlus device(drawn.context());
        const std::unique_ptr<DcDrawingPath> path = device.createPath(points);
        device.strokePath(*path, kBlack);

        // Casting to a reference throws if createPath ever returns another type, so the check on
        // the steep boxes cannot be skipped unnoticed.
        const auto& ours = dynamic_cast<const DcDrawingPathWin32GDIPlus&>(*path);
        EXPECT_EQ(ours.steepBoxes() != nullptr, c.cheap) << c.name;
        const std::vector<bool> fullInk = InkMask(full, kWidth, kHeight);
        const std::vector<bool> drawnInk = InkMask(drawn, kWidth, kHeight);
        // The first check finds ink the device added far from the true stroke, and the second
        // finds parts of the stroke it left out. Either alone would let a blank or an overfilled
        // drawing through.
        EXPECT_EQ(StrayInk(drawnInk, fullInk, kWidth, kHeight), 0) << c.name;
        EXPECT_EQ(StrayInk(fullInk, drawnInk, kWidth, kHeight), 0) << c.name;
        // Without steep boxes there is no shortcut, so the one-pixel allowance is dropped and the
        // masks must be equal.
        if (!c.cheap) {
            EXPECT_EQ(drawnInk, fullInk) << c.name << ": drawn as the full stroke";
        }
    }
}

// The golden image holds five gradients side by side; the probes after it state the colour order
// in numbers. The first rectangle spans 2 to 42 by 2 to 58, so its middle is (22, 30), where red
// and green must both be at least 240.
TEST(DeviceContextWin32GDIPlusTest, GradientsMatchTheirGoldenImage) {
    TestSurface surface(200, 60);
    DeviceContextWin32GDIPlus device(surface.context());
    const NimbralOSColor blue{0, 0, 255, 0, false};
    const NimbralOSColor yellow{255, 255, 0, 0, false};
    device.fillRectangleGradient(Rectangle2(2, 2, 40, 56), blue, yellow, 0.0);
    device.fillRectangleGradient(Rectangle2(46, 2, 40, 56), blue, yellow, 0.5);
    // Alpha is left out of the radial gradient's colours.
    device.fillCircleRadialGradient(Point2{110, 30}, 20, yellow, {0, 0, 255, 200, false}, 0.3);
    device.fillRectangleLinearGradient(Rectangle2(134, 2, 30, 56), 1, 0, blue, yellow);
    device.fillRectangleLinearGradient(Rectangle2(166, 2, 30, 56), 0, 1, blue, yellow);
    EXPECT_EQ(CompareWithGolden(surface, "gradients"), "");
    // The centre colour is at the middle of the path gradient, the surround colour at its edges.
    EXPECT_EQ(surface.rgb(22, 30) & 0xF0F000u, 0xF0F000u);
    // The shift leaves just the red channel, which is low at the left edge because the surround
    // colour is blue.
    EXPECT_LT(surface.rgb(2, 30) >> 16, 0x30u);
}

TEST(DeviceContextWin32GDIPlusTest, ValueTextsShowTheirSignAsAMark) {
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 24, 0));
    // The scoped smart pointer below takes over this object, while the raw pointer stays for
    // reading the recorded requests. It remains valid because the scope lasts until the test ends.
    PictureOSMain* const marks = new PictureOSMain();
    const OSMainAccess::Scoped use{SmartCountedPtr<NimbralOSMain>(marks)};
    TestSurface drawn(200, 70);
    DeviceContextWin32GDIPlus device(drawn.context());
    // Size 24: a 20-pixel mark, lowered by half of what the 30-pixel line leaves.
    device.drawValueText(Rectangle2(10, 2, 180, 30), 0, L"-12.5", kBlack, true, style, 0, true);
    device.drawValueText(Rectangle2(10, 36, 180, 30), 0, L"-12.5", kBlack, true, style, 0, false);
    EXPECT_EQ(CompareWithGolden(drawn, "value_texts_with_and_without_sign"), "");
    // One request for two texts: a mark is fetched just for the call that asks to show the sign.
    // The numbers are the picture's resource, width and height.
    EXPECT_EQ(marks->m_requests, (std::vector<PictureOSMain::Request>{{444, 20, 20}}));
    // Looks at the first 34 rows, so at the first text alone. The mark takes columns 10 to 30, so
    // ink left of 30 shows that it was drawn.
    EXPECT_TRUE(InkOf(drawn, 200, 34).left < 30);

    struct Case {
        const char* name;
        std::wstring text;
        bool showSign;
        int quantityKind;
        // The text a plain drawing needs to land in the same place, which shows what became of the
        // sign: "+3" with its mark leaves "3", while kind 23 keeps "-3" whole and asks for no
        // mark.
        std::wstring same;
        std::vector<PictureOSMain::Request> requests;
    };
    const Case cases[] = {
        {"plus kept without the sign", L"+3", false, 0, L"+3", {}},
        {"plus dropped with the sign", L"+3", true, 0, L"3", {{444, 20, 20}}},
        {"no sign gets the plain mark", L"3", true, 0, L"3", {{445, 20, 20}}},
        {"the unsigned quantity as it is", L"-3", true, 23, L"-3", {}},
    };
    for (const Case& c : cases) {
        // Requests pile up in the shared main object, so each case starts from an empty list.
        marks->m_requests.clear();
        TestSurface value(200, 30);
        TestSurface plain(200, 30);
        DeviceContextWin32GDIPlus(value.context())
            .drawValueText(Rectangle2(0, 0, 200, 30), 2, c.text, kBlack, true, style, c.quantityKind,
                           c.showSign);
        DeviceContextWin32GDIPlus(plain.context())
            .drawTextRight(Rectangle2(0, 0, 200, 30), c.same, kBlack, true, style);
        EXPECT_EQ(marks->m_requests, c.requests) << c.name;
        // Right-aligned, the text lands where the plain text does; the mark only adds ink before it.
        const InkBox valueInk = InkOf(value, 200, 30);
        const InkBox plainInk = InkOf(plain, 200, 30);
        EXPECT_EQ(valueInk.right, plainInk.right) << c.name;
        // The mark sits left of the number, so ink must reach further left exactly when a mark was
        // requested.
        EXPECT_EQ(valueInk.left < plainInk.left, !c.requests.empty()) << c.name;
    }

    marks->m_requests.clear();
    TestSurface bitmap(200, 30);
    DeviceContextWin32GDIPlus(bitmap.context())
        .drawValueTextWithBitmap(Rectangle2(0, 0, 200, 30), 0, L"-4", kBlack, true, style, 0, true);
    // The bitmap variant asks for a different picture, 535 instead of 444, at the same size.
    EXPECT_EQ(marks->m_requests, (std::vector<PictureOSMain::Request>{{535, 20, 20}}));
    // A 20-pixel mark in a 30-pixel line covers rows 5 to 25, so (10, 15) is its middle.
    EXPECT_TRUE(bitmap.inked(10, 15));
}

// The first character uses the first style and the rest the second, and the call returns the sum
// of both widths. Empty text gives 0 and no ink, and a single character is measured in the big
// style alone.
TEST(DeviceContextWin32GDIPlusTest, TwoStyleTextMeasuresTheFirstCharacterAndTheWholeRest) {
    const DeviceContext::Style big(new NimbralOSXPTextStyle(L"Segoe UI", 30, 0));
    const DeviceContext::Style small(new NimbralOSXPTextStyle(L"Segoe UI", 14, 0));
    TestSurface surface(300, 60);
    DeviceContextWin32GDIPlus device(surface.context());
    EXPECT_EQ(device.drawTwoStyleText(Rectangle2(0, 0, 300, 40), L"", kBlack, big, small), 0);
    EXPECT_EQ(InkOf(surface, 300, 60).right, 0);
    EXPECT_EQ(device.drawTwoStyleText(Rectangle2(0, 0, 300, 40), L"W", kBlack, big, small),
              device.textWidth(big, L"W"));
    // At 301 characters the text runs far past the 300-pixel rectangle, yet the returned width
    // must still count all of it.
    const std::wstring longText = L"W" + std::wstring(300, L'x');
    for (const std::wstring& text : {std::wstring(L"Wxyz"), longText})
        EXPECT_EQ(device.drawTwoStyleText(Rectangle2(0, 0, 300, 40), text, kBlack, big, small),
                  device.textWidth(big, L"W") + device.textWidth(small, text.substr(1)))
            << text.size();
    const DeviceContext::Style none;
    EXPECT_THROW(device.drawTwoStyleText(Rectangle2(0, 0, 300, 40), L"Wx", kBlack, none, small),
                 BaseException);
}

TEST(DeviceContextWin32GDIPlusTest, FittedTextTakesTheLargestPreparedFontThatFits) {
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 40, 0));
    // Neither this style nor the larger one is passed to the drawing. They put sizes 20 and 60
    // among the fonts to choose from, one smaller and one larger than the requested 40.
    const DeviceContext::Style middle(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0));
    const DeviceContext::Style larger(new NimbralOSXPTextStyle(L"Segoe UI", 60, 0));
    // Larger than any ink on a 100-pixel surface, so the first height passes; after that each
    // lower rectangle must lead to smaller text.
    int previous = 1000;
    for (const int height : {100, 30, 12}) {
        TestSurface surface(300, 100);
        DeviceContextWin32GDIPlus(surface.context())
            .drawFittedText(Rectangle2(0, 0, 300, height), L"Hg", kBlack, true, style);
        const InkBox ink = InkOf(surface, 300, 100);
        const int inkHeight = ink.bottom - ink.top;
        // Never the 60-pixel font, which is larger than the style.
        EXPECT_LE(inkHeight, 40) << height;
        EXPECT_LE(ink.bottom, height) << height;
        EXPECT_LT(inkHeight, previous) << height;
        previous = inkHeight;
    }
}

// Nothing was clipped at the save, so the restore keeps both later clips. The fill then shows an
// ellipse from 10 to 50 with columns 25 to 35 cut out: (30, 30) lies in the gap, (2, 2) outside
// the ellipse and (15, 30) in its left part.
TEST(DeviceContextWin32GDIPlusTest, RestoreAfterAClipLessSaveMatchesItsGoldenImage) {
    TestSurface surface(60, 60);
    DeviceContextWin32GDIPlus device(surface.context());
    device.saveClip();
    device.intersectClipEllipse(Rectangle2(10, 10, 40, 40));
    device.excludeClipRectangle(Rectangle2(25, 0, 10, 60));
    device.restoreClip();
    device.fillRectangle(Rectangle2(0, 0, 60, 60), kRed);
    EXPECT_EQ(CompareWithGolden(surface, "restore_after_clip_less_save"), "");
    EXPECT_FALSE(surface.inked(30, 30));
    EXPECT_FALSE(surface.inked(2, 2));
    EXPECT_TRUE(surface.inked(15, 30));
}

// All the shapes share one golden image, placed so that they can be told apart, and a change in
// how any of them is drawn shows up as a mismatch.
TEST(DeviceContextWin32GDIPlusTest, ShapesMatchTheirGoldenImage) {
    TestSurface surface(160, 60);
    DeviceContextWin32GDIPlus device(surface.context());
    const NimbralOSColor green{0, 160, 0, 0, false};
    device.drawFilledPentagon({Point2{20, 4}, Point2{36, 16}, Point2{30, 34}, Point2{10, 34}, Point2{4, 16}},
                              kBlack, green);
    device.drawRoundedRectangle(Rectangle2(42.5, 4.5, 30, 30), 12, kBlack);
    device.fillRoundedRectangle(Rectangle2(46, 8, 22, 22), 8, kRed);
    device.drawDashedArc(Point2{95, 20}, 16, 0, 3 * std::numbers::pi / 2, 3, 4, kBlack, 0);
    device.drawCircle(Point2{135, 20}, 16, kBlack, 1);
    device.drawMarker(Point2{135, 20}, kRed);
    device.drawDashedLine(Point2{4, 45.5}, Point2{156, 45.5}, kBlack);
    device.fillTriangle(Point2{4, 50}, Point2{40, 50}, Point2{4, 58}, kRed);
    device.drawRectangle(Rectangle2(50, 50, 100, 8), green, 2);
    EXPECT_EQ(CompareWithGolden(surface, "shapes"), "");
    EXPECT_EQ(surface.rgb(20, 20), 0x00A000u); // filled inside, outlined in the outline colour
}

TEST(DeviceContextWin32GDIPlusTest, OpaqueTextFillsItsBoxInTheBackgroundColour) {
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0));
    for (const bool transparent : {true, false}) {
        TestSurface surface(100, 40);
        DeviceContextWin32GDIPlus device(surface.context());
        // Black goes on first so that the two modes differ: a white box behind the text would
        // otherwise be hard to tell from an untouched surface.
        device.fillRectangle(Rectangle2(0, 0, 100, 40), kBlack);
        device.drawTextLeft(Rectangle2(0, 0, 100, 40), L"i i", kRed, transparent, style);
        // Between the letters: the black fill shows through, or the white of the text's box.
        const InkBox red = [&] {
            InkBox box{100, 40, 0, 0};
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 100; ++x)
                    if (surface.rgb(x, y) >> 16 > 0x80 && (surface.rgb(x, y) & 0xFF) < 0x80) {
                        box.left = std::min(box.left, x);
                        box.right = std::max(box.right, x + 1);
                    }
            return box;
        }();
        // Without red pixels left stays 100 and right 0, and the middle computed next would mean
        // nothing, so the test stops here.
        ASSERT_LT(red.left, red.right) << transparent;
        // The text is "i i", so the middle of its ink falls in the space between the two letters.
        const int between = (red.left + red.right) / 2;
        EXPECT_EQ(surface.rgb(between, 20), transparent ? 0x000000u : 0xFFFFFFu) << transparent;
        // Five pixels past the ink the fill is still black in both modes: the white box ends with
        // the text, not with the 100-pixel rectangle.
        EXPECT_EQ(surface.rgb(red.right + 5, 20), 0x000000u) << transparent;
    }
}

TEST(DeviceContextWin32GDIPlusTest, WrappedTextAnswersTheHeightItNeedsBeyondItsRectangle) {
    const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0));
    TestSurface surface(200, 120);
    DeviceContextWin32GDIPlus device(surface.context());
    // The rectangle is high enough for about one line, so the wrapped text needs at least three
    // times what it offers. The returned height must not be cut to the rectangle, although the ink
    // is.
    const Rectangle2 oneRow(10, 10, 100, 20);
    const int oneLine = device.drawTextWrappedMeasured(oneRow, L"note", kBlack, true, style);
    EXPECT_GE(oneLine, 15);
    EXPECT_LE(oneLine, 30);
    const int wrapped =
        device.drawTextWrappedMeasured(oneRow, L"one two three four five six seven", kBlack, true, style);
    EXPECT_GE(wrapped, 3 * oneLine);
    // Only the rectangle shows the text.
    const InkBox ink = InkOf(surface, 200, 120);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 30);
    // Empty text needs no height at all, not that of one blank line.
    EXPECT_EQ(device.drawTextWrappedMeasured(oneRow, L"", kBlack, true, style), 0);
}

// A turned line is laid out upright, then turned a quarter to the left about the corner of its box: left
// aligned and vertically centred, it runs up the left edge from the middle of the rectangle.
TEST(DeviceContextWin32GDIPlusTest, ATurnedStyleRunsItsTextUpwardsFromWhereTheUprightLineWouldStart) {
    struct Case {
        const char* name;
        int flags;
        Rectangle2 rect;
        bool tall;
    };
    const Case cases[] = {
        {"upright", 0, {10, 10, 200, 40}, false},
        {"turned", NimbralOSTextStyle::kTurned, {10, 10, 40, 200}, true},
        {"turned italic", NimbralOSTextStyle::kTurned | NimbralOSTextStyle::kItalic, {10, 10, 40, 200}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestSurface surface(240, 240);
        DeviceContextWin32GDIPlus device(surface.context());
        const DeviceContext::Style style(new NimbralOSXPTextStyle(L"Segoe UI", 20, test.flags));
        device.drawTextLeft(test.rect, L"MMMMM", kBlack, true, style);
        const InkBox ink = InkOf(surface, 240, 240);
        const int inkWidth = ink.right - ink.left;
        const int inkHeight = ink.bottom - ink.top;
        // A blank surface gives a box of zeros, and the proportions checked next would then say
        // nothing.
        ASSERT_GT(inkWidth * inkHeight, 0);
        // Five capitals make a line well over twice as long as it is high, so the proportions tell
        // a turned line from an upright one. Both directions are checked, so a roughly square
        // result fails either way.
        EXPECT_EQ(inkHeight > 2 * inkWidth, test.tall) << inkWidth << " x " << inkHeight;
        EXPECT_EQ(inkWidth > 2 * inkHeight, !test.tall) << inkWidth << " x " << inkHeight;
        EXPECT_GE(ink.left, 10);
        EXPECT_GE(ink.top, 10);
        // The limits are the rectangle's own edges, 10 + 40 = 50 and 10 + 200 = 210, which trade
        // places when the rectangle is tall.
        EXPECT_LE(ink.right, test.tall ? 50 : 210);
        EXPECT_LE(ink.bottom, test.tall ? 210 : 50);
        if (test.tall) {
            EXPECT_LT(ink.left, 16) << "along the left edge";
            // The rectangle's middle is at 10 + 200 / 2 = 110. The text must start near there and
            // run upwards, so its lowest ink lies between 95 and 112.
            EXPECT_LE(ink.bottom, 112) << "upwards from the middle";
            EXPECT_GT(ink.bottom, 95);
        }
    }
}
