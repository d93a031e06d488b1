/*
 * Checks that a DrawingContext turns world coordinates into pixels and hands them to its device in
 * the right form and order. Each test calls the context, which maps points through a
 * CoordinateMapping and calls a RecordingDevice; the device turns those calls into text lines,
 * which are compared with lines worked out by hand. The lines pile up in the device, so a second
 * batch can be compared only after clearing the first. Colours, texts and styles are left out of
 * the record, so the tests say nothing about them.
 */
#include "DrawingContext.h"
#include "CoordinateMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

using Vantrel::Geometry::Point2;
using Vantrel::Geometry::Rectangle2;
using Vantrel::GraphicalObjects::DrawingContext;
using Vantrel::GraphicalObjects::DrawingPath;
using Vantrel::OSIndependence::XP2::DeviceContext;
using Vantrel::Transforms::CoordinateMapping;
using Vantrel::Transforms::MappingOnto;

namespace {

using NimbralOSColors::kRed;

// Rounding to three decimals lets calls be compared as plain text: a tiny floating-point error in
// the mapping normally disappears, while a shift of a hundredth of a pixel still shows.
std::string P(const Point2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f,%.3f", p.m_x, p.m_y);
    return text;
}

std::string R(const Rectangle2& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.3f,%.3f %.3fx%.3f", r.m_x, r.m_y, r.m_width, r.m_height);
    return text;
}

// Writes down every call it gets, with its pixel arguments.
class RecordingDevice : public DeviceContext {
public:
    // The recorded word need not be the method's name: drawDot is written as fillDot, and expected
    // lists must use the recorded word.
    void drawDot(Point p, NimbralOSColor) override { add("fillDot " + P(p)); }
    void drawMarker(Point p, NimbralOSColor) override { add("fillMarker " + P(p)); }
    void drawDashedLineGdi(Point a, Point b, int phase, NimbralOSColor) override {
        add("pattern " + P(a) + " " + P(b) + " phase " + std::to_string(phase));
    }
    void drawLine(Point a, Point b, NimbralOSColor, int width) override {
        add("line " + P(a) + " " + P(b) + " w" + std::to_string(width));
    }
    void drawDashedLine(Point a, Point b, NimbralOSColor) override { add("dashed " + P(a) + " " + P(b)); }
    void drawRectangle(Rect r, NimbralOSColor, int width) override {
        add("outline " + R(r) + " w" + std::to_string(width));
    }
    void drawDashedCircle(Point c, double radius, int phase, NimbralOSColor, int flag) override {
        add("dashedCircle " + P(c) + " r" + std::to_string(radius) + " " + std::to_string(phase) + " " +
            std::to_string(flag));
    }
    void drawDashedArc(Point c, double radius, double start, double end, int phase, int segment,
                       NimbralOSColor, int flag) override {
        char text[96];
        std::snprintf(text, sizeof text, " r%.1f %.4f..%.4f %d %d %d", radius, start, end, phase, segment,
                      flag);
        add("dashedArc " + P(c) + text);
        // The text keeps only four decimals of the end angle, so the full value is stored apart
        // for a comparison to within 1e-9.
        m_arcEnds.push_back(end);
    }
    void fillTriangle(Point a, Point b, Point c, NimbralOSColor) override {
        add("triangle " + P(a) + " " + P(b) + " " + P(c));
    }
    void fillRectangle(Rect r, NimbralOSColor) override { add("fillRect " + R(r)); }
    void fillCircle(Point c, double radius, NimbralOSColor) override {
        add("fillCircle " + P(c) + " r" + std::to_string(radius));
    }
    int textWidthCurrentFont(std::wstring text, int count) override {
        add("textWidth " + std::to_string(text.size()) + " " + std::to_string(count));
        return m_textWidth;
    }
    void drawTextRightCurrentFont(Rect r, std::wstring, NimbralOSColor, bool) override {
        add("rightPlain " + R(r));
    }
    void drawIcon(const SmartCountedPtr<NimbralOSIcon>&, int x, int y, int a, int b) override {
        add("icon " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(a) + " " +
            std::to_string(b));
    }

    void drawValueText(Rect r, int alignment, std::wstring, NimbralOSColor, bool transparent, Style, int kind,
                       bool sign) override {
        add("value " + R(r) + Flags(alignment, transparent, kind, sign));
    }
    void drawValueTextWithBitmap(Rect r, int alignment, std::wstring, NimbralOSColor, bool transparent, Style,
                                 int kind, bool sign) override {
        add("valueBitmap " + R(r) + Flags(alignment, transparent, kind, sign));
    }
    void drawAlignedText(int alignment, Rect r, std::wstring, NimbralOSColor, bool transparent,
                         Style) override {
        add("aligned " + R(r) + Flags(alignment, transparent, 0, false));
    }
    void drawShadedBar(Rect r, double intensity, int red, int green, int blue, bool darkenRed,
                       bool darkenGreen, bool darkenBlue) override {
        char text[96];
        std::snprintf(text, sizeof text, " %.1f %d,%d,%d %d%d%d", intensity, red, green, blue, darkenRed,
                      darkenGreen, darkenBlue);
        add("shaded " + R(r) + text);
    }
    static std::string Flags(int alignment, bool transparent, int kind, bool sign) {
        return " a" + std::to_string(alignment) + (transparent ? " clear" : " opaque") + " k" +
               std::to_string(kind) + (sign ? " sign" : "");
    }

    void add(std::string call) { m_calls.push_back(std::move(call)); }
    std::vector<std::string> m_calls;
    std::vector<double> m_arcEnds;
    int m_textWidth = 0;
};

// World (0, 0)-(100, 50) on pixels (10, 20)-(210, 120): 2 pixels per unit, the pixel origin at (10, 120).
class DrawingContextTest : public ::testing::Test {
protected:
    RecordingDevice m_device;
    CoordinateMapping m_mapping = MappingOnto({0, 0, 100, 50}, {10, 20, 200, 100});
    // The context is built from the two members above it, and members are built in the order they
    // are declared, so it has to stay last.
    DrawingContext m_context{m_device, m_mapping};
};

} // namespace

// World degrees become the device's radians; whole turns are kept so arcs keep their sweep. A stretched x
// axis pulls a 45-degree direction towards the horizontal.
TEST_F(DrawingContextTest, ArcAnglesTurnWithTheYAxisAndTheScales) {
    struct Case {
        Rectangle2 world, device;
        double angle, expected;
    };
    // In the first three cases both axes scale by 10, so degrees turn straight into radians; atan2
    // alone would give -pi/2 for 270 and lose the two turns of -720. In the last, x has 400 / 20 =
    // 20 pixels per unit and y has 100 / 10 = 10, so 45 degrees becomes atan2(10, 20), about
    // 0.464.
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 10, 10}, 90, std::numbers::pi / 2},
        {{0, 0, 1, 1}, {0, 0, 10, 10}, 270, 3 * std::numbers::pi / 2},
        {{0, 0, 1, 1}, {0, 0, 10, 10}, -720, -4 * std::numbers::pi},
        {{-10, 0, 20, 10}, {0, 0, 400, 100}, 45, std::atan2(10.0, 20.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CoordinateMapping mapping = MappingOnto(c.world, c.device);
        RecordingDevice device;
        DrawingContext context(device, mapping);
        context.drawDashedArc({0, 0, 0}, 1, 0, c.angle, 0, 0, kRed, 0);
        ASSERT_EQ(device.m_arcEnds.size(), 1u);
        EXPECT_NEAR(device.m_arcEnds[0], c.expected, 1e-9);
    }
}

TEST_F(DrawingContextTest, PathsMapEveryPointAndPolylinesNeedTwo) {
    const std::unique_ptr<DrawingPath> empty = m_context.makePath({});
    EXPECT_TRUE(empty->points().empty());
    // One point makes no segment, so nothing is drawn. Building the paths must not reach the
    // device either, or the list would not be empty.
    const std::unique_ptr<DrawingPath> single = m_context.makePath({{1, 1, 0}});
    m_context.drawPolyline(*single, kRed);
    EXPECT_TRUE(m_device.m_calls.empty());

    const std::unique_ptr<DrawingPath> path = m_context.makePath({{0, 0, 0}, {10, 5, 3}, {20, 0, 0}});
    ASSERT_EQ(path->points().size(), 3u);
    m_context.drawPolyline(*path, kRed);
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{"line 10.000,120.000 30.000,110.000 w1",
                                                          "line 30.000,110.000 50.000,120.000 w1"}));
}

TEST_F(DrawingContextTest, ShapesForwardTheirMappedArguments) {
    m_context.drawDot({1, 1, 0}, kRed);
    // The marker's size is in pixels, not world units: around the centre (20, 110) a size of 3
    // reaches 3 pixels one way and 4 the other, from 17 to 24 and from 107 to 114.
    m_context.drawPlusMarker({5, 5, 0}, 3, kRed);
    m_context.drawDashedCircle({0, 0, 0}, 4, 75, kRed, 1);
    m_context.drawDashedArc({0, 0, 0}, 4, 0, 90, 99, 30, kRed, 2);
    m_context.fillCircle2D(50, 25, 1.5, kRed);
    // The corner maps to (10.6, 119.4) and the fraction is cut off rather than rounded, giving
    // 10,119. The last two numbers pass through unscaled.
    m_context.drawIcon(SmartCountedPtr<NimbralOSIcon>(), 0.3, 0.3, 16, 8);
    // A negative height is allowed: the rectangle spans world y from 5 to 10, so its upper pixel
    // edge is 120 - 20 = 100 and the device gets a positive height of 10.
    m_context.fillRect({10, 10, 5, -5}, kRed);
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{
                                    "fillDot 12.000,118.000",
                                    "line 17.000,110.000 24.000,110.000 w1",
                                    "line 20.000,107.000 20.000,114.000 w1",
                                    "dashedCircle 10.000,120.000 r8.000000 75 1",
                                    "dashedArc 10.000,120.000 r8.0 0.0000..1.5708 30 10 2",
                                    "fillCircle 110.000,70.000 r3.000000",
                                    "icon 10,119 16 8",
                                    "fillRect 30.000,100.000 10.000x10.000",
                                }));
}

TEST_F(DrawingContextTest, BoxOutlinesRunInTheirFixedOrder) {
    // The corners map to (12, 118), (32, 118), (12, 108) and (32, 108). The sides do not form one
    // continuous walk: the third starts at (32, 118), not where the second ended, and the fourth
    // joins those two points. Each side gets the same phase of 2.
    const Rectangle3 quad({1, 1, 0}, {11, 1, 0}, {1, 6, 0}, {11, 6, 0});
    m_context.drawBox(quad, 2, kRed);
    const std::vector<std::string> box{
        "pattern 12.000,118.000 12.000,108.000 phase 2", "pattern 12.000,108.000 32.000,108.000 phase 2",
        "pattern 32.000,118.000 12.000,118.000 phase 2", "pattern 32.000,108.000 32.000,118.000 phase 2"};
    EXPECT_EQ(m_device.m_calls, box);

    m_device.m_calls.clear();
    // The flag wins over the width: true gives four dashed sides even with a width of 5. Without
    // it, width 1 gives four plain lines and width 3 a single outline, so 4 + 4 + 1 = 9 calls.
    m_context.drawBoxStyled(quad, kRed, true, 5);
    m_context.drawBoxStyled(quad, kRed, false, 1);
    m_context.drawBoxStyled(quad, kRed, false, 3);
    ASSERT_EQ(m_device.m_calls.size(), 9u);
    EXPECT_EQ(m_device.m_calls[0], "dashed 12.000,118.000 12.000,108.000");
    EXPECT_EQ(m_device.m_calls[7], "line 32.000,108.000 32.000,118.000 w1");
    EXPECT_EQ(m_device.m_calls[8], "outline 12.000,108.000 20.000x10.000 w3");

    m_device.m_calls.clear();
    m_context.drawTextRightPlainInBox(quad, L"x", kRed);
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{"rightPlain 12.000,108.000 20.000x10.000"}));
}

TEST_F(DrawingContextTest, ArrowHeadsNeedADirectionAndAScale) {
    m_context.drawArrowHead({10, 10, 0}, {0, 0, 0}, 5, true, kRed);
    EXPECT_TRUE(m_device.m_calls.empty());

    // A device rectangle of no width gives 0 pixels per unit along x, so the direction (1, 0) has
    // no length in pixels and no head can be aimed.
    CoordinateMapping flat = MappingOnto({0, 0, 10, 10}, {0, 0, 0, 100});
    DrawingContext degenerate(m_device, flat);
    degenerate.drawArrowHead({1, 1, 0}, {1, 0, 0}, 5, true, kRed);
    EXPECT_TRUE(m_device.m_calls.empty());

    // Pointing along +x with 5 units of 2 pixels: the wings reach 10 pixels back at +-20 degrees of the
    // shaft direction, which is how the wing directions are turned.
    m_context.drawArrowHead({10, 10, 0}, {1, 0, 0}, 5, true, kRed);
    // The angle is 20 degrees in radians, which gives dx = 9.397 and dy = 3.420. With the tip at
    // (30, 100), both wings lie on the side the direction points to, at x = 39.397; wing1 is the
    // upper one on screen, at y = 96.580.
    const double dx = 10 * std::cos(0.349065850398866);
    const double dy = 10 * std::sin(0.349065850398866);
    const std::string tip = P({30, 100});
    const std::string wing1 = P({30 + dx, 100 - dy});
    const std::string wing2 = P({30 + dx, 100 + dy});
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{"triangle " + tip + " " + wing2 + " " + wing1}));

    m_device.m_calls.clear();
    m_context.drawArrowHead({10, 10, 0}, {1, 0, 0}, 5, false, kRed);
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{"line " + wing1 + " " + tip + " w1",
                                                          "line " + wing2 + " " + tip + " w1"}));
}

TEST_F(DrawingContextTest, TextWidthIsTheDeviceWidthInWorldUnits) {
    // The axes have different scales, 4 pixels per unit along x and 5 along y, so 100 pixels give
    // 25 only when the x scale is used; y would give 20.
    CoordinateMapping fourPerUnit = MappingOnto({0, 0, 10, 20}, {0, 0, 40, 100});
    DrawingContext context(m_device, fourPerUnit);
    m_device.m_textWidth = 100;
    EXPECT_DOUBLE_EQ(context.textWidth(L"Force"), 25.0);
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{"textWidth 5 5"}));
}

// The value, bitmap and aligned texts take the device's argument order; shade flags become three
// darkening switches, none of them meaning all three.
TEST_F(DrawingContextTest, TextAndShadeCallsTakeTheDevicesArgumentOrder) {
    const DrawingContext::Style style;
    const Rectangle3 quad({1, 1, 0}, {11, 1, 0}, {1, 6, 0}, {11, 6, 0});
    // The names do not match the device's: drawTextWithIcon ends in drawValueText, and
    // drawTextAligned in drawValueTextWithBitmap. The integers 1 and 0 become the transparent and
    // sign switches.
    m_context.drawTextWithIcon({0, 0, 10, 5}, 2, L"-1", kRed, 1, style, 7, 1);
    m_context.drawTextAligned({0, 0, 10, 5}, 1, L"-1", kRed, 0, style, 23, 0);
    m_context.drawTextFormatted({0, 0, 10, 5}, 2, L"x", kRed, 1, style);
    // Flag 5 is binary 101, so red and blue are darkened and green is not.
    m_context.fillShadedBox(quad, 1.5, {10, 20, 30, 0, false}, 5);
    m_context.fillShadedBox(quad, 1.5, {10, 20, 30, 0, false}, 0);
    EXPECT_EQ(m_device.m_calls, (std::vector<std::string>{
                                    "value 10.000,110.000 20.000x10.000 a2 clear k7 sign",
                                    "valueBitmap 10.000,110.000 20.000x10.000 a1 opaque k23",
                                    "aligned 10.000,110.000 20.000x10.000 a2 clear k0",
                                    "shaded 12.000,108.000 20.000x10.000 1.5 10,20,30 101",
                                    "shaded 12.000,108.000 20.000x10.000 1.5 10,20,30 111",
                                }));
}
