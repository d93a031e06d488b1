/*
 * Draws with the device context into small cairo pictures and checks the result pixel by pixel.
 * Canvas supplies a black picture and reads it back, Points spells out the expected pixels, and
 * the table tests run one fresh picture per case. Where exact pixels are impractical to list, the
 * same drawing is made twice by different routes, directly and through Cairo alone, and the two
 * results are compared. Rendered gradient pictures and their counter are shared by all contexts,
 * so the gradient tests depend on the order of their draws. One test draws into an SDL window
 * instead.
 */
#include "BaseException.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPIcon.h"
#include "NimbralOSXPImage.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Several cases repeat 40 and 30 as plain numbers, for example to cover the whole picture, so a
// change of size has to reach them as well.
constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr std::uint32_t kBlack = 0x000000;

NimbralOSColor Rgb(int red, int green, int blue) {
    return {red, green, blue, 0, false};
}

// The components are full red although the colour stands for none, so a shape that wrongly draws
// it leaves visible pixels.
NimbralOSColor NoColour(int transparency = 0) {
    return {255, 0, 0, transparency, true};
}

// Right and bottom are excluded: {2, 3, 6, 5} covers columns 2 to 5 and rows 3 and 4, eight
// pixels.
struct Rect {
    int left, top, right, bottom;
};

// A black picture to draw on, read back pixel by pixel.
class Canvas {
public:
    // Relies on the member order: m_surface is declared before m_dc and so exists when the context
    // is built on it. A new cairo image surface is zeroed, which is black in this format.
    Canvas() : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), m_dc(m_surface) {}
    ~Canvas() { cairo_surface_destroy(m_surface); }

    NimbralOSXPDeviceContext& dc() { return m_dc; }
    // Flushing first makes sure that pending drawing has reached the memory. Rows are found by the
    // stride, which may be more than the width, and the mask drops the byte that RGB24 leaves
    // undefined.
    std::uint32_t at(int x, int y) const {
        cairo_surface_flush(m_surface);
        const unsigned char* row = cairo_image_surface_get_data(m_surface) +
                                   static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    int red(int x, int y) const { return (at(x, y) >> 16) & 0xFF; }
    // Every pixel that is not black.
    std::set<std::pair<int, int>> painted() const {
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (at(x, y) != kBlack)
                    points.insert({x, y});
        return points;
    }
    // Fills the whole picture in white through the current clip and origin.
    void flood() { m_dc.fillRect(-100, -100, 100, 100, Rgb(255, 255, 255)); }
    // Paints through a cairo context of its own, so the clip and origin set on m_dc neither limit
    // this nor are changed by it. Tests rely on that when they clear between two steps of a clip
    // sequence.
    void clear() {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

private:
    cairo_surface_t* m_surface;
    NimbralOSXPDeviceContext m_dc;
};

// Being a set, the result counts overlapping rectangles once; that is why the four sides of a
// frame can all include their corners.
std::set<std::pair<int, int>> Points(std::initializer_list<Rect> rects) {
    std::set<std::pair<int, int>> points;
    for (const Rect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                points.insert({x, y});
    return points;
}

} // namespace

// A colour of 0 means that only the positions are checked, for cases that paint several or blended
// colours. Otherwise the colour is compared at one pixel, the topmost of the leftmost column.
struct PlainCase {
    const char* name;
    std::function<void(NimbralOSXPDeviceContext&)> draw;
    std::set<std::pair<int, int>> painted;
    std::uint32_t colour;
};

TEST(XPDeviceContextTest, FillsFramesAndLinesHitExactlyTheirPixels) {
    const NimbralOSColor red = Rgb(255, 0, 0);
    // Expected pixels follow from small sums. The shallow line climbs 2 rows in 6 columns, a third
    // of a row each, so columns 0 to 5 round to rows 0, 0, 1, 1, 1, 2. In the low 8 bits, 256 + 16
    // becomes 0x10, -1 becomes 0xFF and 512 becomes 0, which gives 0x10FF00.
    const PlainCase cases[] = {
        {"fillRect excludes right and bottom", [&](auto& dc) { dc.fillRect(2, 3, 6, 5, red); },
         Points({{2, 3, 6, 5}}), 0xFF0000},
        {"fillRect of an inverted rectangle", [&](auto& dc) { dc.fillRect(6, 5, 2, 3, red); }, {}, 0},
        {"drawFrame lies inside", [&](auto& dc) { dc.drawFrame(2, 2, 8, 6, red); },
         Points({{2, 2, 8, 3}, {2, 5, 8, 6}, {2, 2, 3, 6}, {7, 2, 8, 6}}), 0xFF0000},
        {"drawRectangle is drawFrame", [&](auto& dc) { dc.drawRectangle(0, 0, 3, 3, red); },
         Points({{0, 0, 3, 1}, {0, 2, 3, 3}, {0, 0, 1, 3}, {2, 0, 3, 3}}), 0xFF0000},
        {"horizontal line leaves out its end", [&](auto& dc) { dc.drawLine(1, 1, 5, 1, red); },
         Points({{1, 1, 5, 2}}), 0xFF0000},
        {"backward vertical line leaves out its end", [&](auto& dc) { dc.drawLine(5, 8, 5, 4, red); },
         Points({{5, 5, 6, 9}}), 0xFF0000},
        {"diagonal line", [&](auto& dc) { dc.drawLine(0, 0, 4, 4, red); },
         Points({{0, 0, 1, 1}, {1, 1, 2, 2}, {2, 2, 3, 3}, {3, 3, 4, 4}}), 0xFF0000},
        {"shallow line takes one pixel per column", [&](auto& dc) { dc.drawLine(0, 0, 6, 2, red); },
         Points({{0, 0, 2, 1}, {2, 1, 5, 2}, {5, 2, 6, 3}}), 0xFF0000},
        {"line of no length", [&](auto& dc) { dc.drawLine(3, 3, 3, 3, red); }, {}, 0},
        {"setPixel", [&](auto& dc) { dc.setPixel(7, 9, Rgb(1, 2, 3)); }, Points({{7, 9, 8, 10}}), 0x010203},
        {"only the low 8 bits count", [&](auto& dc) { dc.setPixel(0, 0, Rgb(256 + 16, -1, 512)); },
         Points({{0, 0, 1, 1}}), 0x10FF00},
        {"plain fills ignore transparency... none",
         [&](auto& dc) {
             // With transparency 0 the colour of none must make every one of these calls leave the
             // picture alone, outlines and smooth shapes included.
             dc.setPixel(1, 1, NoColour());
             dc.drawLine(0, 0, 9, 0, NoColour());
             dc.drawFrame(0, 0, 9, 9, NoColour());
             dc.fillRect(0, 0, 9, 9, NoColour());
             dc.drawEllipse(0, 0, 9, 9, NoColour());
             dc.fillEllipse(0, 0, 9, 9, NoColour());
             dc.drawArc(0, 0, 9, 9, 0, 180, NoColour());
             dc.drawRoundRectSmooth(0, 0, 9, 9, 4, NoColour(), 1);
             dc.fillRoundRectSmooth(0, 0, 9, 9, 4, NoColour());
             dc.drawCircleSmooth(5, 5, 3, NoColour());
             dc.fillCircleSmooth(5, 5, 3, NoColour());
         },
         {},
         0},
        {"a translucent fill draws even with none",
         [&](auto& dc) {
             // The none flag is set here too, but the transparency of 55 sends the fill down the
             // blending way, where the flag does not stop it. The blended colour is not checked.
             dc.fillRect(0, 0, 40, 30, {255, 255, 255, 55, true});
         },
         Points({{0, 0, 40, 30}}), 0},
        {"sunken frame: white outline, grey inner lines",
         [&](auto& dc) { dc.drawSunkenFrame(0, 0, 6, 6, Rgb(1, 1, 1)); },
         Points({{0, 0, 5, 1}, {0, 4, 5, 5}, {0, 0, 1, 5}, {4, 0, 5, 5}, {1, 1, 4, 2}, {1, 1, 2, 4}}), 0},
        {"cross in the colour with white below", [&](auto& dc) { dc.drawCross(0, 0, 3, 3, red); },
         Points({{0, 0, 1, 2}, {1, 1, 3, 2}, {1, 2, 2, 4}, {2, 2, 3, 4}, {3, 0, 4, 2}}), 0},
    };
    for (const PlainCase& c : cases) {
        // A new picture for each case, so that neither pixels nor clips carry over.
        Canvas canvas;
        c.draw(canvas.dc());
        EXPECT_EQ(canvas.painted(), c.painted) << c.name;
        if (c.colour && !c.painted.empty()) {
            EXPECT_EQ(canvas.at(c.painted.begin()->first, c.painted.begin()->second), c.colour) << c.name;
        }
    }
}

TEST(XPDeviceContextTest, SunkenFrameColours) {
    Canvas canvas;
    canvas.dc().drawSunkenFrame(0, 0, 10, 10, Rgb(9, 9, 9));
    // The top left corner is white and the inner lines on row 1 and column 1 are dark grey. Row 8
    // and column 8 are light grey; they lie two short of the box's 10, as row and column 4 do for
    // the box of 6 in the table above. The colour passed in shows at none of these points.
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(3, 1), 0x909090u);
    EXPECT_EQ(canvas.at(1, 5), 0x909090u);
    EXPECT_EQ(canvas.at(4, 8), 0xC4C4C4u);
    EXPECT_EQ(canvas.at(8, 4), 0xC4C4C4u);
}

TEST(XPDeviceContextTest, ShadedBandDarkensEachComponentInItsOwnPlace) {
    Canvas canvas;
    canvas.dc().fillShadedBand(0, 0, 10, 16, Rgb(200, 200, 200), 1, 1, 1);
    // step 128 / 16 = 8 down to row 10 (two thirds), then 4.
    const int expected[16] = {199, 191, 183, 175, 167, 159, 151, 143, 135, 127, 119, 111, 107, 103, 99, 95};
    for (int y = 0; y < 16; ++y) {
        // The multiplication repeats the value in all three channels: 199 is 0xC7 and becomes
        // 0xC7C7C7.
        const std::uint32_t grey = static_cast<std::uint32_t>(expected[y]) * 0x010101u;
        EXPECT_EQ(canvas.at(0, y), grey) << y;
        EXPECT_EQ(canvas.at(9, y), grey) << y;
        EXPECT_EQ(canvas.at(10, y), kBlack) << y; // the line's end pixel
    }

    canvas.clear();
    // The order is red, blue, green: here red and green shade, blue stays.
    canvas.dc().fillShadedBand(0, 0, 4, 4, Rgb(100, 50, 200), 1, 0, 1);
    // A shaded component already starts one lower on the first row, so red 100 gives 99 and green
    // 50 gives 49, while the unshaded blue keeps its 200.
    EXPECT_EQ(canvas.at(0, 0), (99u << 16) | (49u << 8) | 200u);

    canvas.clear();
    // Neither call may paint. In the first the component to be shaded is already 0, and nothing
    // appears although green and blue are 100; the second band has no height.
    canvas.dc().fillShadedBand(0, 0, 4, 4, Rgb(0, 100, 100), 1, 0, 0);
    canvas.dc().fillShadedBand(0, 5, 4, 5, Rgb(100, 100, 100), 1, 1, 1);
    EXPECT_TRUE(canvas.painted().empty());
}

TEST(XPDeviceContextTest, ToolbarBandStepsWholeGreysAndSurvivesOneRow) {
    Canvas canvas;
    canvas.dc().fillToolbarBand(0, 0, 5, 10, Rgb(0, 0, 0));
    // Ten rows split into halves of five. The upper half starts at 138 and the lower at 88, and
    // both fall by 6 a row: 33 / 5 and 30 / 5 in whole numbers.
    const int expected[10] = {138, 132, 126, 120, 114, 88, 82, 76, 70, 64};
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(canvas.at(0, y), static_cast<std::uint32_t>(expected[y]) * 0x010101u) << y;

    canvas.clear();
    // Half of a single row is 0 in whole numbers, so the upper part is empty and the row takes the
    // lower part's starting grey, 88. The band from 7 to 7 that follows has no rows and adds
    // nothing.
    canvas.dc().fillToolbarBand(0, 3, 5, 4, Rgb(0, 0, 0));
    EXPECT_EQ(canvas.at(0, 3), 88u * 0x010101u);
    canvas.dc().fillToolbarBand(0, 7, 5, 7, Rgb(0, 0, 0));
    EXPECT_EQ(canvas.painted(), Points({{0, 3, 5, 4}}));
}

TEST(XPDeviceContextTest, HighToolbarBandStepsByFractions) {
    // A band of 62 rows does not fit on a Canvas, so this test makes its own surface. The inner
    // block ends the context before the surface is released.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 62);
    {
        NimbralOSXPDeviceContext dc(surface);
        dc.fillToolbarBand(0, 0, 4, 62, Rgb(0, 0, 0));
        // 33 / 31 per row: 138, then trunc(138 - 1.06) = 136, 134, ...
        EXPECT_EQ(dc.pixelBrightness(0, 0), 138);
        EXPECT_EQ(dc.pixelBrightness(0, 1), 136);
        // The truncated value is carried from row to row: 136 - 1.06 gives 134. Computed afresh
        // from the top it would be 138 - 2.13 and give 135.
        EXPECT_EQ(dc.pixelBrightness(0, 2), 134);
        EXPECT_EQ(dc.pixelBrightness(0, 31), 88);
        EXPECT_EQ(dc.pixelBrightness(0, 32), 87); // trunc(88 - 30 / 31)
    }
    cairo_surface_destroy(surface);
}

TEST(XPDeviceContextTest, NestedClipsAreRestoredInOrder) {
    Canvas canvas;
    NimbralOSXPDeviceContext& dc = canvas.dc();
    // Three clips are saved on the way in: columns 0 to 19, then the common part of both
    // rectangles, then the ellipse. The three restores below have to bring them back in the
    // reverse order, with the picture flooded after each to make the clip visible.
    dc.clipToRect(0, 0, 20, 30);
    dc.saveClip();
    dc.clipToRect(10, 0, 40, 30); // narrows to 10..20
    dc.saveClip();
    dc.clipToEllipse(0, 0, 40, 30); // replaces
    dc.saveClip();
    dc.clearClip();
    EXPECT_FALSE(dc.hasClip());

    dc.restoreClip();
    canvas.flood();
    // Column 20 lies outside the rectangle clips made before, so white here proves that the
    // ellipse replaced them and was not cut by them.
    EXPECT_EQ(canvas.at(20, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    EXPECT_EQ(canvas.at(39, 0), kBlack);

    canvas.clear();
    dc.restoreClip();
    canvas.flood();
    EXPECT_EQ(canvas.painted(), Points({{10, 0, 20, 30}}));

    canvas.clear();
    dc.restoreClip();
    canvas.flood();
    EXPECT_EQ(canvas.painted(), Points({{0, 0, 20, 30}}));
    EXPECT_EQ(dc.savedClipCount(), 0u);

    // An unpaired restore changes nothing.
    canvas.clear();
    // The stack is empty by now. The clip in force must survive, not be lifted.
    dc.restoreClip();
    canvas.flood();
    EXPECT_EQ(canvas.painted(), Points({{0, 0, 20, 30}}));
}

TEST(XPDeviceContextTest, RestoringASaveTakenWithoutClipKeepsTheClipSetSince) {
    Canvas canvas;
    NimbralOSXPDeviceContext& dc = canvas.dc();
    // Nothing is clipped at this point, so the save records no clip. Restoring it does not lift
    // the rectangle set afterwards: the clip stays and the flood reaches only 5 to 9 in both
    // directions. A caller cannot use this pair to get back to an unclipped picture.
    dc.saveClip();
    dc.clipToRect(5, 5, 10, 10);
    dc.restoreClip();
    EXPECT_TRUE(dc.hasClip());
    canvas.flood();
    EXPECT_EQ(canvas.painted(), Points({{5, 5, 10, 10}}));
}

TEST(XPDeviceContextTest, RoundedClipCutsTheCorners) {
    Canvas canvas;
    canvas.dc().clipToRoundRect(0, 0, 20, 20, 10);
    canvas.flood();
    // The corner pixels are cut off while the middles of the top and left edges stay inside.
    // Column 20 is the excluded right edge.
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    EXPECT_EQ(canvas.at(19, 19), kBlack);
    EXPECT_EQ(canvas.at(10, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(0, 10), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(20, 10), kBlack);
}

TEST(XPDeviceContextTest, OriginMovesDrawingAndClipsAndIsRestored) {
    Canvas canvas;
    NimbralOSXPDeviceContext& dc = canvas.dc();
    dc.setOrigin(10, 5);
    dc.offsetOrigin(2, 1);
    int x = 0, y = 0;
    dc.origin(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 6);
    // With the origin at (12, 6) this lands on columns 12 and 13 and rows 6 and 7. The clip that
    // follows covers columns 12 to 15 and rows 6 to 9 of the picture, and keeps them when the
    // origin goes back to 0.
    dc.fillRect(0, 0, 2, 2, Rgb(255, 0, 0));
    dc.clipToRect(0, 0, 4, 4); // the clip stays where it was made
    dc.offsetOrigin(-12, -6);
    dc.origin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    dc.setPixel(0, 0, Rgb(0, 255, 0)); // outside the clip
    // Inside the old clip and on top of the red square, so the painted area keeps its size and
    // only this pixel turns blue.
    dc.setPixel(13, 7, Rgb(0, 0, 255));
    EXPECT_EQ(canvas.painted(), Points({{12, 6, 14, 8}}));
    EXPECT_EQ(canvas.at(13, 7), 0x0000FFu);
    EXPECT_EQ(dc.pixelBrightness(12, 6), 76); // 0.3 x 255
}

TEST(XPDeviceContextTest, SmoothShapesAreSharpOnWholeCoordinatesAndBlendTranslucency) {
    Canvas canvas;
    NimbralOSXPDeviceContext& dc = canvas.dc();
    dc.drawRoundRectSmooth(2, 2, 30, 20, 8, Rgb(255, 255, 255), 1);
    EXPECT_EQ(canvas.at(15, 2), 0xFFFFFFu); // straight top edge: one whole row
    EXPECT_EQ(canvas.at(15, 1), kBlack);
    EXPECT_EQ(canvas.at(15, 3), kBlack);
    EXPECT_EQ(canvas.at(2, 11), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(2, 2), kBlack); // the corner is rounded off

    canvas.clear();
    dc.fillCircleSmooth(20, 15, 6, Rgb(0, 255, 0));
    EXPECT_EQ(canvas.at(20, 15), 0x00FF00u);
    EXPECT_EQ(canvas.at(20, 25), kBlack);

    canvas.clear();
    dc.fillRect(0, 0, 40, 30, Rgb(200, 0, 0));
    dc.fillRect(5, 5, 20, 20, {0, 0, 255, 128, false}); // alpha 127
    // Alpha 127 leaves 128 of 255 parts of the ground: 200 x 128 / 255 is about 100 red, and the
    // blue comes to about 127. The tolerance of 2 covers rounding in the blend.
    EXPECT_NEAR(canvas.red(10, 10), 100, 2);
    EXPECT_NEAR(static_cast<int>(canvas.at(10, 10) & 0xFF), 127, 2);

    canvas.clear();
    // The slanted side joins (30, 0) and (0, 20). For (3, 3) the shares 3/30 + 3/20 add up to
    // 0.25, well inside, while (30, 20) gives 2 and lies beyond it.
    dc.fillTriangle(0, 0, 30, 0, 0, 20, Rgb(255, 255, 0));
    EXPECT_EQ(canvas.at(3, 3), 0xFFFF00u);
    EXPECT_EQ(canvas.at(30, 20), kBlack);
}

TEST(XPDeviceContextTest, GradientFillRunsFromTheOutlineToTheCentre) {
    Canvas canvas;
    // Black outside and white in the centre make the red channel a measure of the way inwards. The
    // checks therefore ask for a rise from row 2 to row 6 and a nearly black row 1, not for exact
    // values.
    canvas.dc().fillRoundRectGradient(0, 0, 40, 30, 10, Rgb(0, 0, 0), Rgb(255, 255, 255), 0.5);
    EXPECT_EQ(canvas.at(20, 15), 0xFFFFFFu); // inside the focus: all centre colour
    EXPECT_GT(canvas.red(20, 2), 0);
    EXPECT_LT(canvas.red(20, 2), canvas.red(20, 6));
    EXPECT_LT(canvas.red(20, 1), 40);

    canvas.clear();
    canvas.dc().fillGlossBar(0, 0, 40, 20, 0);
    // Upper 6 rows from (238,238,238) to white, lower 15 from white to (205,205,205), then a white line
    // on row 20. Smooth fills on whole coordinates cover half of their first row.
    EXPECT_NEAR(canvas.red(5, 0), 119, 3);
    // 17 levels over 6 rows are nearly 3 a row, so row 1 stands at about 238 + 3. In the lower
    // part 50 levels over 15 rows take a little more than 3 a row.
    EXPECT_NEAR(canvas.red(5, 1), 241, 3);
    EXPECT_NEAR(canvas.red(5, 18), 212, 3);
    EXPECT_EQ(canvas.at(5, 20), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(5, 21), kBlack);
}

TEST(XPDeviceContextTest, ArcRunsClockwiseFromStartToEnd) {
    Canvas canvas;
    // Angles are in degrees, and because y grows downwards they run clockwise: 0 is on the right,
    // 90 at the bottom.
    canvas.dc().drawArc(0, 0, 21, 21, 0, 90, Rgb(255, 255, 255));
    EXPECT_NE(canvas.at(20, 10), kBlack); // start: right
    EXPECT_NE(canvas.at(10, 20), kBlack); // end: bottom
    // Halfway along the arc: the centre at 10.5 plus about 7 in each direction. The points at the
    // top and on the left belong to the other quarters and must stay black.
    EXPECT_NE(canvas.at(17, 17), kBlack);
    EXPECT_EQ(canvas.at(10, 0), kBlack);
    EXPECT_EQ(canvas.at(0, 10), kBlack);
    // Nothing may lie outside the lower right quarter. The limit of 9 leaves one pixel of room
    // before the centre at 10.
    for (const auto& [x, y] : canvas.painted()) {
        EXPECT_GE(x, 9);
        EXPECT_GE(y, 9);
        EXPECT_LT(x, 21);
        EXPECT_LT(y, 21);
    }
}

TEST(XPDeviceContextTest, EllipseOutlineAndFillStayInsideTheirBox) {
    Canvas canvas;
    canvas.dc().fillEllipse(4, 4, 14, 12, Rgb(255, 255, 255));
    for (const auto& [x, y] : canvas.painted()) {
        EXPECT_TRUE(x >= 4 && x < 14 && y >= 4 && y < 12) << x << "," << y;
    }
    // The same point tells the two calls apart: filled here, black under the outline below. The
    // outline has to touch columns 4 and 13, the first and the last inside the box, as right is
    // excluded.
    EXPECT_EQ(canvas.at(9, 8), 0xFFFFFFu);
    canvas.clear();
    canvas.dc().drawEllipse(4, 4, 14, 12, Rgb(255, 255, 255));
    EXPECT_EQ(canvas.at(9, 8), kBlack);
    EXPECT_NE(canvas.at(4, 8), kBlack);
    EXPECT_NE(canvas.at(13, 8), kBlack);
}

class XPDeviceContextPictureTest : public TempDataFolder {};

TEST_F(XPDeviceContextPictureTest, ImagesAndIconsAreDrawnWhereAsked) {
    Canvas canvas;
    NimbralOSXPDeviceContext& dc = canvas.dc();
    // A null image throws, while a null icon and an image without a bitmap are passed over
    // quietly. Callers have to check an image pointer before they draw with it.
    EXPECT_THROW(dc.drawImage(SmartCountedPtr<NimbralOSImage>(), 0, 0, 4, 4, false), BaseException);
    dc.drawIcon(SmartCountedPtr<NimbralOSIcon>(), 0, 0, 4, 4);
    dc.drawImage(SmartCountedPtr<NimbralOSImage>(new NimbralOSXPImage), 0, 0, 4, 4, false); // no bitmap

    SmartCountedPtr<NimbralOSImage> image(new NimbralOSXPImage);
    image->loadResource(535, 8, 8);
    ASSERT_NE(image->handle(), 0u);
    dc.drawImage(image, 2, 2, 20, 20, false); // only the bitmap's own 8 by 8 is copied
    EXPECT_EQ(canvas.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(9, 9), 0xFFFFFFu);
    for (const auto& [px, py] : canvas.painted())
        EXPECT_TRUE(px >= 2 && px < 10 && py >= 2 && py < 10) << px << "," << py;

    canvas.clear();
    // The last argument asks for stretching: the 8 by 8 bitmap now covers the whole 32 by 16 box,
    // and column 32 is the first one outside it.
    dc.drawImage(image, 0, 0, 32, 16, true);
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu); // the bitmap's white background, stretched
    EXPECT_EQ(canvas.at(31, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(32, 0), kBlack);

    canvas.clear();
    SmartCountedPtr<NimbralOSIcon> icon(new NimbralOSXPIcon);
    icon->load(596, 0, 10, 10);
    ASSERT_NE(icon->handle(), 0u);
    dc.drawIcon(icon, 5, 0, 99, 20); // centred in the band: rows 5..14
    // The icon is 10 high in a band of 20, so (20 - 10) / 2 = 5 rows stay free above it. It starts
    // at column 5 and is not widened to the 99 given as the right edge, so column 16 is black.
    EXPECT_NE(canvas.at(10, 10), kBlack);
    EXPECT_EQ(canvas.at(10, 3), kBlack);
    EXPECT_EQ(canvas.at(10, 16), kBlack);
    EXPECT_EQ(canvas.at(16, 10), kBlack);

    std::filesystem::create_directories(dataDir());
    const std::string png = dataDir() + "/picture.png";
    ASSERT_TRUE(dc.saveAsPng(png));
    cairo_surface_t* read = cairo_image_surface_create_from_png(png.c_str());
    // On a missing or broken file cairo returns a surface in an error state, not a null pointer,
    // so the status has to be checked before the size is read.
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), kWidth);
    cairo_surface_destroy(read);
}

TEST(XPDeviceContextTest, WithoutADeviceEverythingDoesNothing) {
    // Neither a window nor a surface stands behind this context. Drawing and clipping calls must
    // pass without effect, queries must answer 0 and saving must report failure.
    NimbralOSXPDeviceContext dc(nullptr, nullptr);
    dc.fillRect(0, 0, 10, 10, Rgb(1, 2, 3));
    dc.clipToRect(0, 0, 5, 5);
    dc.saveClip();
    dc.restoreClip();
    EXPECT_EQ(dc.pixelBrightness(0, 0), 0);
    EXPECT_EQ(dc.nativeHandle(1), 0u);
    EXPECT_EQ(dc.acquireWindowDc(), 0u);
    EXPECT_FALSE(dc.saveAsPng("/nonexistent/x.png"));
}

TEST(XPDeviceContextTest, DrawsIntoAnSdlWindowBetweenAcquireAndRelease) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The plain framebuffer, not one made through a GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 32, 24, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // Lives in a block of its own so that the context is gone before the window it points to
        // is destroyed.
        NimbralOSXPDeviceContext dc(window, nullptr);
        EXPECT_EQ(dc.nativeHandle(0), reinterpret_cast<std::uintptr_t>(window));
        const std::uintptr_t device = dc.acquireWindowDc();
        if (device == 0) {
            GTEST_SKIP() << "the window surface is not 32-bit RGB";
        }
        // Handle 1 exists only between acquire and release, and reads 0 again afterwards; handle 0
        // is the window itself.
        EXPECT_EQ(dc.nativeHandle(1), device);
        dc.fillRect(0, 0, 32, 24, Rgb(0, 0, 0));
        dc.fillRect(4, 4, 8, 8, Rgb(255, 128, 0));
        dc.releaseWindowDc();
        EXPECT_EQ(dc.nativeHandle(1), 0u);
        // Read after the release, through SDL's own view of the window. Pixel (5, 5) lies in the
        // orange square from 4 to 7, and SDL_GetRGB takes the channels apart by the surface's
        // format, so no byte order is assumed here.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + 5 * surface->pitch;
        std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[5];
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 128);
        EXPECT_EQ(b, 0);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The plain shapes drawn twice on a patterned picture: once as the device context draws them (whole-pixel
// rectangles written straight into the picture where it can) and once with Cairo filling every shape
// itself (the source operator, which Cairo treats as over for an opaque colour, keeps the context off the
// direct path); every byte must agree, in both pixel formats, with and without clips, origin and shift.
TEST(XPDeviceContextTest, WholePixelFillsWriteExactlyTheBytesCairoWould) {
    // A setup brings a fresh context into a state before the common shapes are drawn; it is run
    // once for each of the two passes.
    struct Setup {
        const char* name;
        std::function<void(NimbralOSXPDeviceContext&)> prepare;
    };
    const Setup setups[] = {
        {"no clip", [](NimbralOSXPDeviceContext&) {}},
        {"one clip", [](NimbralOSXPDeviceContext& dc) { dc.clipToRect(3, 2, 31, 25); }},
        {"nested clips and an origin",
         [](NimbralOSXPDeviceContext& dc) {
             dc.clipToRect(3, 2, 31, 25);
             dc.saveClip();
             dc.clipToRect(-5, 4, 20, 40);
             dc.setOrigin(2, -1);
         }},
        {"an empty clip", [](NimbralOSXPDeviceContext& dc) { dc.clipToRect(10, 10, 5, 5); }},
        {"an ellipse clip", [](NimbralOSXPDeviceContext& dc) { dc.clipToEllipse(2, 2, 36, 26); }},
        {"a whole-pixel shift",
         [](NimbralOSXPDeviceContext& dc) {
             dc.clipToRect(1, 1, 38, 28);
             dc.setTransform(1, 0, 0, 1, 3, -2);
         }},
        {"a scale", [](NimbralOSXPDeviceContext& dc) { dc.setTransform(2, 0, 0, 1, 0, 0); }},
        {"cells clipped and restored in turn, a shift between",
         [](NimbralOSXPDeviceContext& dc) {
             dc.clipToRect(1, 1, 38, 28);
             // Each cell is clipped to 7 of its 9 columns, so both the fill and the line are cut
             // on both sides. The shift comes while cell 2's clip is in force, which means that
             // the clip restored after it was made under the old matrix.
             for (int cell = 0; cell < 4; ++cell) {
                 dc.saveClip();
                 dc.clipToRect(cell * 9 + 1, 3, cell * 9 + 8, 12);
                 if (cell == 2)
                     dc.setTransform(1, 0, 0, 1, 1, 2);
                 dc.fillRect(cell * 9, 0, cell * 9 + 9, 14, Rgb(30 * cell, 90, 200));
                 dc.drawLine(cell * 9, 5, cell * 9 + 9, 5, Rgb(250, 250, 0));
                 dc.restoreClip();
             }
         }},
        {"a clip the context's holder set",
         [](NimbralOSXPDeviceContext& dc) {
             dc.clipToRect(2, 2, 30, 26);
             // The clip is set on the cairo context itself, behind the back of clipToRect(). What
             // may be painted is then the common part, columns 6 to 25 and rows 5 to 16, and not
             // the larger rectangle given to the device context.
             cairo_t* const held = reinterpret_cast<cairo_t*>(dc.nativeHandle(1));
             cairo_rectangle(held, 6, 5, 20, 12);
             cairo_clip(held);
         }},
    };
    // The shapes are chosen for the edges of the picture and of the clips: fills that stick out on
    // one or two sides, an empty one, a line drawn backwards, a slanted one, a frame of a single
    // pixel and the very last pixel at (39, 29).
    const auto draw = [](NimbralOSXPDeviceContext& dc) {
        dc.fillRect(4, 3, 12, 9, Rgb(176, 196, 222));
        dc.fillRect(-10, 20, 50, 24, Rgb(1, 2, 3));
        dc.fillRect(30, -5, 45, 8, Rgb(255, 255, 255));
        dc.fillRect(8, 8, 8, 20, Rgb(9, 9, 9)); // empty
        dc.drawLine(0, 10, 40, 10, Rgb(128, 128, 128));
        dc.drawLine(25, 29, 25, 0, Rgb(0, 128, 255));
        dc.drawLine(2, 2, 17, 13, Rgb(255, 0, 0));
        dc.drawFrame(14, 4, 36, 27, Rgb(0, 255, 0));
        dc.drawFrame(20, 20, 21, 21, Rgb(7, 7, 7));
        dc.setPixel(5, 27, Rgb(200, 100, 50));
        dc.setPixel(39, 29, Rgb(50, 100, 200));
    };
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        for (const Setup& setup : setups) {
            SCOPED_TRACE(std::string(setup.name) + (format == CAIRO_FORMAT_RGB24 ? " RGB24" : " ARGB32"));
            std::vector<std::vector<unsigned char>> bytes;
            for (const bool direct : {true, false}) {
                cairo_surface_t* surface = cairo_image_surface_create(format, kWidth, kHeight);
                cairo_t* cr = cairo_create(surface);
                for (int stripe = 0; stripe < kWidth; stripe += 4) {
                    // The stripes differ in colour and in alpha, which runs from 0.25 to 0.70. In
                    // ARGB32 a fill that wrote the colour but not the alpha byte, or strayed by a
                    // column, would therefore change the comparison.
                    cairo_set_source_rgba(cr, stripe / 40.0, 0.5, 1.0 - stripe / 40.0, 0.25 + stripe / 80.0);
                    cairo_rectangle(cr, stripe, 0, 4, kHeight);
                    cairo_fill(cr);
                }
                cairo_destroy(cr);
                {
                    // Ends with its block, before the bytes are read.
                    NimbralOSXPDeviceContext dc(surface);
                    if (!direct)
                        cairo_set_operator(dc.cairoContext(), CAIRO_OPERATOR_SOURCE);
                    setup.prepare(dc);
                    draw(dc);
                }
                cairo_surface_flush(surface);
                const unsigned char* data = cairo_image_surface_get_data(surface);
                bytes.emplace_back(data, data + cairo_image_surface_get_stride(surface) * kHeight);
                cairo_surface_destroy(surface);
            }
            // Comparing inside EXPECT_TRUE keeps the byte vectors out of the failure message; the
            // trace above names the setup and the format.
            EXPECT_TRUE(bytes[0] == bytes[1]);
        }
    }
}

// Nested rectangle clips are set as their common part; the pixels must be those of clipping to each in
// turn, also under a half-pixel shift, a scale and when nothing is left.
TEST(XPDeviceContextTest, NestedRectangleClipsCutAsClippingToEachInTurn) {
    // The matrix is written in cairo's field order xx, yx, xy, yy, x0, y0, and each rectangle as
    // left, top, right, bottom.
    struct Case {
        const char* name;
        cairo_matrix_t matrix;
        std::vector<std::vector<int>> rectangles;
    };
    // The common part takes the largest left and top and the smallest right and bottom. For the
    // three rectangles that is 6, 3, 30, 20, each side but the last two from a different mix of
    // them; for the disjoint pair left 20 lies beyond right 10 and nothing remains.
    const Case cases[] = {
        {"two", {1, 0, 0, 1, 0, 0}, {{3, 2, 31, 25}, {-5, 4, 20, 40}}},
        {"three under a half-pixel shift",
         {1, 0, 0, 1, 0.5, -0.5},
         {{1, 1, 39, 29}, {4, 3, 30, 22}, {6, 0, 50, 20}}},
        {"under a scale", {1.5, 0, 0, 0.75, 0, 0}, {{2, 2, 20, 30}, {5, 5, 40, 25}}},
        {"disjoint", {1, 0, 0, 1, 0, 0}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
    };
    const auto draw = [](NimbralOSXPDeviceContext& dc) {
        dc.fillRect(0, 0, kWidth, kHeight, Rgb(200, 220, 240));
        dc.fillRoundRectSmooth(3, 3, 33, 26, 9, Rgb(20, 120, 40));
        dc.drawLine(0, 0, 39, 29, Rgb(255, 0, 0));
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<std::vector<unsigned char>> bytes;
        for (const bool inTurn : {false, true}) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
            {
                NimbralOSXPDeviceContext dc(surface);
                cairo_t* const cr = dc.cairoContext();
                // Set straight on the cairo context and before any clip, so that both passes place
                // their rectangles under the same matrix.
                cairo_set_matrix(cr, &each.matrix);
                if (inTurn) {
                    // Without anti-aliasing the clip edges fall on whole pixels even under the
                    // half-pixel shift. The default has to come back before drawing, or the
                    // rounded shape would get hard edges in this pass only.
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                    for (const std::vector<int>& r : each.rectangles) {
                        cairo_new_path(cr);
                        // Cairo takes a negative width as a rectangle to the other side; the lower
                        // limit of 0 makes an inverted one empty instead.
                        cairo_rectangle(cr, r[0], r[1], std::max(r[2] - r[0], 0), std::max(r[3] - r[1], 0));
                        cairo_clip(cr);
                    }
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                } else {
                    for (const std::vector<int>& r : each.rectangles)
                        dc.clipToRect(r[0], r[1], r[2], r[3]);
                }
                draw(dc);
            }
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            bytes.emplace_back(data, data + cairo_image_surface_get_stride(surface) * kHeight);
            cairo_surface_destroy(surface);
        }
        EXPECT_TRUE(bytes[0] == bytes[1]);
    }
}

namespace {

// The tables below fill this by position, so the order of the fields is part of every row.
struct GradientShape {
    int left, top, right, bottom, diameter;
    NimbralOSColor outer, centre;
    double focus;
};

void FillGradient(NimbralOSXPDeviceContext& dc, const GradientShape& shape) {
    dc.fillRoundRectGradient(shape.left, shape.top, shape.right, shape.bottom, shape.diameter, shape.outer,
                             shape.centre, shape.focus);
}

// A picture of the size, grey, after `draw`: straight into it, or through a recording surface (never
// kept as a picture: the gradient is drawn by Cairo onto the pixels themselves when it is replayed).
std::vector<std::uint32_t> Drawn(int width, int height, bool recorded,
                                 const std::function<void(NimbralOSXPDeviceContext&)>& draw) {
    cairo_surface_t* const picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* const cr = cairo_create(picture);
    // A ground that is neither black nor the colour of a shape lets translucent fills and soft
    // edges show how they blend.
    cairo_set_source_rgb(cr, 0.4, 0.5, 0.6);
    cairo_paint(cr);
    if (recorded) {
        const cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
        cairo_surface_t* const recording =
            cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        {
            // The context has to end before the recording is painted into the picture, so that
            // everything drawn is in it by then.
            NimbralOSXPDeviceContext dc(recording);
            draw(dc);
        }
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(recording);
    } else {
        NimbralOSXPDeviceContext dc(picture);
        draw(dc);
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture);
    std::vector<std::uint32_t> pixels;
    const unsigned char* const data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(
                reinterpret_cast<const std::uint32_t*>(
                    data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(picture))[x] &
                0xFFFFFF);
    cairo_surface_destroy(picture);
    return pixels;
}

// The largest difference of one channel between the two pictures.
int LargestDifference(const std::vector<std::uint32_t>& one, const std::vector<std::uint32_t>& other) {
    int largest = 0;
    // Both pictures must be of the same size, as the index of the first is used for the second.
    // The shifts 0, 8 and 16 pick blue, green and red.
    for (std::size_t index = 0; index < one.size(); ++index)
        for (int shift = 0; shift <= 16; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((one[index] >> shift) & 0xFF) -
                                                 static_cast<int>((other[index] >> shift) & 0xFF)));
    return largest;
}

constexpr int kGradientWidth = 120;
constexpr int kGradientHeight = 90;
// 70 by 70 pixels, which leaves room on all sides of the 120 by 90 picture for the cases that move
// it.
const GradientShape kSquare{10, 12, 80, 82, 20, Rgb(200, 210, 225), Rgb(250, 252, 255), 0.8};

} // namespace

// A shape drawn again and again is composited from the picture rendered the first time: it must look as
// the gradient drawn by Cairo itself, wherever it lands and whatever clips it.
struct KeptGradientCase {
    const char* name;
    std::function<void(NimbralOSXPDeviceContext&)> draw;
};

class KeptGradientTest : public ::testing::TestWithParam<KeptGradientCase> {};

TEST_P(KeptGradientTest, LooksAsTheGradientDrawnByCairo) {
    // The kept pictures outlive a single context, so those left by earlier tests are dropped
    // first. After that the order matters: the recorded pass gives the reference, the first direct
    // pass may render, and the counter is read only then, so that the second direct pass must
    // manage without rendering.
    NimbralOSXPDeviceContext::forgetGradientPictures();
    const std::vector<std::uint32_t> fresh = Drawn(kGradientWidth, kGradientHeight, true, GetParam().draw);
    const std::vector<std::uint32_t> first = Drawn(kGradientWidth, kGradientHeight, false, GetParam().draw);
    const std::uint64_t rendered = NimbralOSXPDeviceContext::gradientPicturesRendered();
    const std::vector<std::uint32_t> again = Drawn(kGradientWidth, kGradientHeight, false, GetParam().draw);
    EXPECT_EQ(NimbralOSXPDeviceContext::gradientPicturesRendered(), rendered)
        << "drawn again from its picture";
    // Exact equality is asked for between the two direct passes; the looser limits below apply
    // only against Cairo's own drawing.
    EXPECT_EQ(again, first);
    EXPECT_LE(LargestDifference(first, fresh), 1) << "within rounding at the anti-aliased edge";
    // Counts pixels, however small their difference. Of the 120 x 90 = 10800 pixels fewer than 540
    // may differ, which leaves room for the edge but not for a gradient that is off by one
    // throughout.
    std::size_t differing = 0;
    for (std::size_t index = 0; index < fresh.size(); ++index)
        differing += fresh[index] != first[index] ? 1 : 0;
    EXPECT_LT(differing, fresh.size() / 20) << "the inside is the same to the bit";
}

INSTANTIATE_TEST_SUITE_P(
    XPDeviceContextTest, KeptGradientTest,
    ::testing::Values(
        KeptGradientCase{"Plain", [](NimbralOSXPDeviceContext& dc) { FillGradient(dc, kSquare); }},
        KeptGradientCase{"UnderARoundedClipAndAnOrigin",
                         [](NimbralOSXPDeviceContext& dc) {
                             dc.setOrigin(7, -3);
                             // Set after the origin, so the clip moves along with the shape: both
                             // land on columns 17 to 86 and rows 9 to 78.
                             dc.clipToRoundRect(kSquare.left, kSquare.top, kSquare.right, kSquare.bottom, 20);
                             FillGradient(dc, kSquare);
                         }},
        KeptGradientCase{"ClippedToAStripAcrossIt",
                         [](NimbralOSXPDeviceContext& dc) {
                             // Only 22 of the shape's 70 columns are visible.
                             dc.clipToRect(30, 0, 52, kGradientHeight);
                             FillGradient(dc, kSquare);
                         }},
        KeptGradientCase{"PartlyOffThePicture",
                         [](NimbralOSXPDeviceContext& dc) {
                             // The shape would span columns 80 to 149 and rows 52 to 121, so its
                             // right and lower parts fall off the picture.
                             dc.setOrigin(70, 40);
                             FillGradient(dc, kSquare);
                         }},
        KeptGradientCase{"TranslucentAndTwiceOverItself",
                         [](NimbralOSXPDeviceContext& dc) {
                             const GradientShape shape{
                                 5, 5, 45, 35, 10, {255, 0, 0, 128, false}, {0, 0, 255, 64, false}, 0.3};
                             FillGradient(dc, shape);
                             // The second drawing starts 20 columns and 10 rows further on and
                             // overlaps the first in columns 25 to 44 and rows 15 to 34. There the
                             // blend is made on top of an earlier blend, not on the plain ground.
                             dc.setOrigin(20, 10);
                             FillGradient(dc, shape);
                         }}),
    [](const ::testing::TestParamInfo<KeptGradientCase>& info) { return std::string(info.param.name); });

TEST(XPDeviceContextTest, AGradientOfAnotherLookIsNotDrawnFromAKeptPicture) {
    // Each row differs from kSquare in one property only, so a property left out when kept
    // pictures are matched fails under its own name.
    const struct {
        const char* change;
        GradientShape shape;
    } changes[] = {
        {"outer colour", {10, 12, 80, 82, 20, Rgb(90, 40, 30), kSquare.centre, 0.8}},
        {"centre colour", {10, 12, 80, 82, 20, kSquare.outer, Rgb(20, 160, 60), 0.8}},
        {"width", {10, 12, 100, 82, 20, kSquare.outer, kSquare.centre, 0.8}},
        {"height", {10, 12, 80, 60, 20, kSquare.outer, kSquare.centre, 0.8}},
        {"corner", {10, 12, 80, 82, 40, kSquare.outer, kSquare.centre, 0.8}},
        {"focus", {10, 12, 80, 82, 20, kSquare.outer, kSquare.centre, 0.2}},
        {"transparency", {10, 12, 80, 82, 20, {200, 210, 225, 100, false}, kSquare.centre, 0.8}},
    };
    for (const auto& entry : changes) {
        SCOPED_TRACE(entry.change);
        const auto draw = [&](NimbralOSXPDeviceContext& dc) { FillGradient(dc, entry.shape); };
        // Makes sure that the picture of kSquare is there to be mistaken for the changed one. Its
        // result is not needed.
        Drawn(kGradientWidth, kGradientHeight, false,
              [](NimbralOSXPDeviceContext& dc) { FillGradient(dc, kSquare); });
        const std::uint64_t rendered = NimbralOSXPDeviceContext::gradientPicturesRendered();
        const std::vector<std::uint32_t> drawn = Drawn(kGradientWidth, kGradientHeight, false, draw);
        // Exactly one more picture: the changed look must be rendered anew. This holds only while
        // that look has not been kept already, so a new row needs a look that no earlier row has
        // used.
        EXPECT_EQ(NimbralOSXPDeviceContext::gradientPicturesRendered(), rendered + 1);
        EXPECT_LE(LargestDifference(drawn, Drawn(kGradientWidth, kGradientHeight, true, draw)), 1);
    }
}
