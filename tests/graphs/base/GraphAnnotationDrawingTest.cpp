/*
 * Checks what an annotation draws by running its drawing steps on a device that records calls
 * instead of painting. A test sets the annotation's fields, runs passes, usually through inPass,
 * and then asks the device for the calls of one name. The fixture's device and annotation last for
 * a whole test, so loops that draw clear the recorded calls for each case and set again the fields
 * the case varies. Placed boxes, labels and tabs are compared in world units with y up, where m_y
 * is the bottom edge; recorded calls are in pixels with y down, where m_y is the top edge.
 */
#include "AnnotationTestSupport.h"
#include "RecordingDeviceContext.h"

#include <gtest/gtest.h>

namespace {

using Point = GraphAnnotation::Point;
using Rect = GraphAnnotation::Rect;
using Call = RecordingDeviceContext::Call;

constexpr ColorValue kBlack{0, 0, 0, 0, false};
constexpr ColorValue kRed{255, 0, 0, 0, false};
constexpr ColorValue kGrey{128, 128, 128, 0, false};

// Compares the channels and also requires that the none flag is clear, so a colour marked as none
// fails even when its channels match.
void ExpectColour(const ColorValue& actual, const ColorValue& expected, const char* what) {
    EXPECT_EQ(actual.m_red, expected.m_red) << what;
    EXPECT_EQ(actual.m_green, expected.m_green) << what;
    EXPECT_EQ(actual.m_blue, expected.m_blue) << what;
    EXPECT_EQ(actual.m_transparency, expected.m_transparency) << what;
    EXPECT_FALSE(actual.m_none) << what;
}

// The small tolerance absorbs rounding from converting pixels to world units and back.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.m_x, expected.m_x, 1e-9) << what;
    EXPECT_NEAR(actual.m_y, expected.m_y, 1e-9) << what;
    EXPECT_NEAR(actual.m_width, expected.m_width, 1e-9) << what;
    EXPECT_NEAR(actual.m_height, expected.m_height, 1e-9) << what;
}

class AnnotationDrawingTest : public AnnotationTest {
protected:
    // One pass of a drawing step on the recording device.
    template <class Draw> void inPass(std::int32_t pass, Draw draw) {
        // The context is built for each pass from the current m_mapping, so a test may replace the
        // mapping between passes. Calls pile up in m_device across passes until the test clears
        // them.
        Vantrel::GraphicalObjects::DrawingContext context(m_device, m_mapping);
        m_annotation.setDrawPass(pass);
        draw(context);
    }

    RecordingDeviceContext m_device;
    TestAnnotation m_annotation;
};

} // namespace

TEST_F(AnnotationDrawingTest, BoxIsPlacedOffTheAnchorAndKeptInsideTheWorld) {
    struct Case {
        const char* name;
        Rect world;
        Rect device;
        Point anchor;
        std::int32_t lines;
        std::int32_t pinned;
        std::int32_t pass;
        Rect expected;
    };
    // At 5 px a unit the box without lines is 4 by 4 units with its centre at (32, 68), 18 units
    // or 90 px left of and above the anchor. A box with lines is 140 px wide, 28 units. In the 20
    // unit wide world it would span -4 to 24 around the anchor, so its right edge goes to 20 and
    // its left to -8. In the 4 unit high world three lines need 12 units, so the bottom edge goes
    // to 0 and the top runs over.
    const Case cases[] = {
        {"no lines: 20 by 20, 90 px left and up", {0, 0, 100, 100}, {0, 0, 500, 500}, {50, 50}, 0, 0, 30,
         {30, 66, 4, 4}},
        {"pinned: on the anchor, 20 px a line", {0, 0, 100, 100}, {0, 0, 500, 500}, {50, 50}, 3, 1, 30,
         {36, 44, 28, 12}},
        {"second drawing: on the anchor", {0, 0, 100, 100}, {0, 0, 500, 500}, {50, 50}, 2, 0, 40, {36, 46, 28, 8}},
        {"past left and right: aligned right", {0, 0, 20, 100}, {0, 0, 100, 500}, {10, 50}, 1, 1, 30,
         {-8, 48, 28, 4}},
        {"past top and bottom: aligned to the bottom", {0, 0, 100, 4}, {0, 0, 500, 20}, {50, 2}, 3, 1, 30,
         {36, 0, 28, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before placeBox, because both the size of a pixel in world units and the limits of
        // the world come from the mapping.
        m_mapping = WorldMapping(c.world, c.device);
        m_annotation.m_infoBoxPinned = c.pinned;
        m_annotation.setDrawPass(c.pass);
        const Rect placed = m_annotation.placeBox(c.anchor.m_x, c.anchor.m_y, m_mapping, c.lines);
        ExpectRect(placed, c.expected, "answer");
        // placeBox also stores its answer, and later drawing steps work from that stored
        // rectangle, so the two must agree.
        ExpectRect(m_annotation.getBoxRect(), c.expected, "kept");
    }
}

TEST_F(AnnotationDrawingTest, PositionMarkerLineAndTabShowHowThePositionIsResolved) {
    constexpr ColorValue kTabFill{255, 255, 255, 76, false};
    constexpr ColorValue kCream{255, 245, 214, 0, false};
    constexpr ColorValue kBlue{0, 0, 255, 0, false};
    struct Case {
        const char* name;
        std::int32_t role;
        std::int32_t kind;
        double x;
        double y;
        std::int32_t style;
        std::int32_t editState;
        std::int32_t flags;
        const char* line; // "line", "dashed" or "" for none
        Point from;
        Point to;
        ColorValue lineColour;
        bool tab;
        ColorValue outline;
        ColorValue fill;
    };
    // Kind 6 is a position defined by x, with a line from the point down to the horizontal axis;
    // kind 5 is one defined by y, with a line to the left edge. World (30, 50) is pixel (150,
    // 250), so the lines end at (150, 500) and (0, 250). Style 2 acts differently on the two: a y
    // position keeps a dashed line and loses its tab, while an x position loses its line and keeps
    // its tab. An unset x of 1e12 is drawn at the right edge, pixel 500.
    const Case cases[] = {
        {"x unset: red and dashed at the right edge", 2, 6, 1e12, 50, 0, 0, 0, "dashed", {500, 0}, {500, 500}, kRed,
         true, kRed, kTabFill},
        {"resolved x: solid in the caller's colour", 2, 6, 30, 50, 0, 0, 0, "line", {150, 250}, {150, 500}, kGrey,
         true, kBlack, kTabFill},
        {"resolved y, style 2: dashed without tab", 2, 5, 30, 50, 2, 0, 0, "dashed", {150, 250}, {0, 250}, kGrey,
         false, kBlack, kTabFill},
        {"resolved x, style 2: no line", 2, 6, 30, 50, 2, 0, 0, "", {}, {}, kGrey, true, kBlack, kTabFill},
        {"start being dragged, tinted", 0, 6, 30, 50, 0, 3, 8, "line", {150, 250}, {150, 500}, kGrey, true, kBlue,
         kCream},
        {"start unresolved by y: across the view in red", 0, 5, 30, 50, 0, 3, 16, "dashed", {500, 250}, {0, 250},
         kRed, true, kRed, kTabFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.m_calls.clear();
        // The case's name chooses the scope start: a name containing "unresolved" gets -1 and the
        // others 0. Rewording a name can therefore change what the case tests.
        m_annotation.m_scopeStart = std::string(c.name).find("unresolved") == std::string::npos ? 0.0 : -1.0;
        m_annotation.m_editState = c.editState;
        m_annotation.m_editFlags = c.flags;
        Point world;
        Point screen;
        Rect tab;
        // Both marker passes run before anything is checked, so the counts below are totals: a
        // line or a tab drawn in both passes would show up as two.
        for (std::int32_t pass : {10, 15})
            inPass(pass, [&](auto& context) {
                m_annotation.drawPositionMarker(c.role, context, c.kind, c.x, c.y, world, screen, tab, kGrey,
                                                c.style);
            });
        // With no line expected this list is only a placeholder; the branch below looks up both
        // kinds of line itself.
        const std::vector<Call> lines = m_device.of(c.line[0] ? c.line : "line");
        if (c.line[0] == '\0') {
            EXPECT_TRUE(m_device.of("line").empty());
            EXPECT_TRUE(m_device.of("dashed").empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].first, c.from);
            EXPECT_EQ(lines[0].second, c.to);
            ExpectColour(lines[0].colour, c.lineColour, "line");
        }
        const std::vector<Call> tabs = m_device.of("tab");
        // An assertion rather than an expectation, since the lines below index the list.
        ASSERT_EQ(tabs.size(), c.tab ? 1u : 0u);
        if (c.tab) {
            ExpectColour(tabs[0].colour, c.outline, "outline");
            ExpectColour(tabs[0].fill, c.fill, "fill");
        }
    }
    // The tab of a position defined by x hangs 40 px below the horizontal axis, 20 px wide.
    Point world;
    Point screen;
    // The world point handed back is the foot of the position on its axis, (30, 0) here and (0,
    // 50) for the y tab. The x tab is centred on 30, from 28 to 32, and reaches from -8 up to the
    // axis; the y tab has the same measures turned on its side.
    m_annotation.axisTabRect(6, 30, 50, world, screen, m_annotation.m_startMarkerRect, m_mapping);
    EXPECT_EQ(world, (Point{30, 0}));
    ExpectRect(m_annotation.m_startMarkerRect, {28, -8, 4, 8}, "x tab");
    m_annotation.axisTabRect(5, 30, 50, world, screen, m_annotation.m_endMarkerRect, m_mapping);
    EXPECT_EQ(world, (Point{0, 50}));
    ExpectRect(m_annotation.m_endMarkerRect, {-8, 48, 8, 4}, "y tab");
}

TEST_F(AnnotationDrawingTest, ValueLabelFadesWithItsTimer) {
    struct Case {
        const char* name;
        bool start;
        std::uint32_t after;
        std::int32_t transparency;
    };
    // The transparency grows with the part of the two seconds used up: with 1.0 s left 255 * 0.5
    // gives 127, with 0.5 s left 255 * 0.75 gives 191, both rounded down. Past the end it stays at
    // 255, and a timer that was never started leaves the label opaque.
    const Case cases[] = {
        {"not started: opaque, with shadow", false, 0, 0},
        {"just released", true, 0, 0},
        {"1.0 s left", true, 1000, 127},
        {"0.5 s left", true, 1500, 191},
        {"run out", true, 2500, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.m_calls.clear();
        GraphAnnotation::Timer timer;
        if (c.start)
            timer.start(2.0);
        // The clock is not set back between cases. That does no harm, as each case has a new timer
        // that starts from the time then current.
        m_osMain->m_now += c.after;
        Rect label;
        for (std::int32_t pass : {10, 20})
            inPass(pass, [&](auto& context) {
                label = m_annotation.drawValueLabel(context, 50, 50, {250, 250}, L"Fmax", L"12.5", timer);
            });
        const std::vector<Call> connector = m_device.of("line");
        // The connector and the frame are still recorded once the timer has run out; they are only
        // fully transparent.
        ASSERT_EQ(connector.size(), 1u);
        EXPECT_EQ(connector[0].first, (Point{250, 250}));
        // The connector ends at the label's centre, 80 px right of and 60 px above the marker. The
        // label covers 260 to 400 across and 170 to 210 down, which is {52, 58, 28, 8} in world
        // units.
        EXPECT_EQ(connector[0].second, (Point{330, 190}));
        ExpectColour(connector[0].colour, {128, 128, 128, c.transparency, false}, "connector");
        const std::vector<Call> frame = m_device.of("frameRound");
        ASSERT_EQ(frame.size(), 1u);
        ExpectColour(frame[0].colour, {0, 0, 0, c.transparency, false}, "frame");
        EXPECT_EQ(m_device.of("fillRound").size(), c.transparency == 0 ? 2u : 1u) << "shadow only when opaque";
        ExpectRect(label, {52, 58, 28, 8}, "label");
        const std::vector<Call> texts = m_device.of("label");
        ASSERT_EQ(texts.size(), 1u);
        ExpectRect(texts[0].rect, {265, 170, 130, 40}, "text less 5 px each side");
    }
}

TEST_F(AnnotationDrawingTest, BoxRowsAreOneFontSizeHighFromTheBoxTop) {
    struct Case {
        const char* name;
        int fontSize;
        std::vector<double> rowTops;
        double inset;
    };
    // Row tops step by the font size from the box top at pixel 220, and the inset is a quarter of
    // the font size. At 24 the third row starts at 268 and ends at 292, below the box's bottom
    // edge at 280, because the box does not grow with the font.
    const Case cases[] = {
        {"FontSize 20 fills the 60 px box", 20, {220, 240, 260}, 5},
        {"FontSize 24", 24, {220, 244, 268}, 6},
    };
    m_annotation.addCoefficient(Coefficient(L"Fmax", true));
    // Not shown on the graph, so it must neither count towards the box height nor leave a gap
    // between the rows of its neighbours.
    m_annotation.addCoefficient(Coefficient(L"hidden", false));
    m_annotation.addCoefficient(Coefficient(L"dL", true));
    m_annotation.addCoefficient(Coefficient(L"W", true));
    m_annotation.m_infoBoxPinned = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.m_calls.clear();
        SetGraphFontSize(c.fontSize);
        const Rect box = m_annotation.placeBox(50, 50, m_mapping, m_annotation.shownCoefficientCount());
        // Three shown lines at 20 px each, whatever the font size; the factor 5 turns world units
        // into pixels.
        EXPECT_NEAR(box.m_height * 5.0, 60.0, 1e-9);
        // The counts below cover all three passes, so a part drawn again in a second pass would
        // fail them.
        for (std::int32_t pass : {10, 20, 30})
            inPass(pass, [&](auto& context) { m_annotation.drawCoefficientBox(context, 50, 50, {255, 255, 255, 0}); });

        const std::vector<Call> labels = m_device.of("label");
        ASSERT_EQ(labels.size(), c.rowTops.size());
        const wchar_t* names[] = {L"Fmax", L"dL", L"W"};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].text, names[i]);
            ExpectRect(labels[i].rect, {180 + c.inset, c.rowTops[i], 140 - 2 * c.inset, double(c.fontSize)}, "row");
        }
        EXPECT_EQ(m_device.of("value").size(), 3u);
        const std::vector<Call> fills = m_device.of("fillRound");
        // The shadow comes first, 3 px right and down, so that the background painted after it
        // covers all but its edge.
        ASSERT_EQ(fills.size(), 2u);
        ExpectRect(fills[0].rect, {183, 223, 140, 60}, "shadow");
        ExpectRect(fills[1].rect, {180, 220, 140, 60}, "background");
        ExpectColour(fills[1].colour, {255, 255, 255, 0, false}, "background");
        EXPECT_TRUE(m_device.of("fillCircle").empty()) << "no tool dot for a white tool";
        const std::vector<Call> connector = m_device.of("line");
        ASSERT_EQ(connector.size(), 1u);
        // The leader ends at the box centre, which is also the anchor here because the box is
        // pinned.
        EXPECT_EQ(connector[0].second, (Point{250, 250}));
    }
}

TEST_F(AnnotationDrawingTest, UndefinedValuesShowXxOnlyWhenUndefinedResultsFail) {
    struct Case {
        const char* failOnUndefined;
        std::wstring value;
        std::int32_t kind;
        const char* op;
        const wchar_t* shown; // null: the formatted value
    };
    // An unset text and an empty one count alike as undefined when the setting is 1. With 0 the
    // value is still drawn, but as an empty text. The last case shows that a defined value is not
    // replaced.
    const Case cases[] = {
        {"1", kUnsetValueText, 13, "value", L"XX.XXX"},
        {"0", kUnsetValueText, 13, "value", L""},
        {"1", L"", 13, "value", L"XX.XXX"},
        {"1", L"12.5", 1, "signedValue", nullptr},
    };
    m_annotation.m_infoBoxPinned = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failOnUndefined);
        // The settings are forgotten for each case so that the drawing takes up the value written
        // next instead of one kept from the case before.
        ForgetToleranceSettings();
        WriteIniString(IniFileName, L"Tolerances", L"FailOnUndefined",
                       std::wstring(c.failOnUndefined, c.failOnUndefined + 1));
        m_device.m_calls.clear();
        // Without this the rows of earlier cases would remain and more than one value would be
        // recorded.
        m_annotation.clearCoefficients();
        m_annotation.addCoefficient(Coefficient(L"Fmax", true, c.value, c.kind));
        m_annotation.placeBox(50, 50, m_mapping, 1);
        // Pass 30 alone is enough here, since the values are drawn in it.
        inPass(30, [&](auto& context) { m_annotation.drawCoefficientBox(context, 50, 50, kBlack); });
        const std::vector<Call> values = m_device.of(c.op);
        ASSERT_EQ(values.size(), 1u);
        // For a defined value only a non-empty text is required, which keeps this test independent
        // of the number format.
        if (c.shown)
            EXPECT_EQ(values[0].text, c.shown);
        else
            EXPECT_FALSE(values[0].text.empty());
    }
}

TEST_F(AnnotationDrawingTest, TextBoxKeepsTheRowsItsTextNeeds) {
    // In pixels this box starts at (200, 260) and is 100 wide; the text is measured 5 px in from
    // each side, which leaves 90.
    m_annotation.m_boxRect = {40, 40, 20, 8};
    // The text is reported as 45 px high. Rows are 20 px, so two would hold only 40 and the
    // annotation must store three.
    m_device.m_wrappedHeight = 45;
    inPass(20, [&](auto& context) { m_annotation.drawTextBox(context, 10, 10, L"a long note"); });
    std::vector<Call> measured = m_device.of("measured");
    ASSERT_EQ(measured.size(), 1u);
    ExpectRect(measured[0].rect, {205, 260, 90, 20}, "one row");
    // The new row count is stored during the drawing, after the text was measured with the old
    // count of one.
    EXPECT_EQ(m_annotation.m_rows, 3);
    const std::vector<Call> frame = m_device.of("frameRect");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].number, 4.0);
    // The arrow head's two strokes end at the anchor.
    const std::vector<Call> strokes = m_device.of("line");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].second, (Point{50, 450}));

    m_device.m_calls.clear();
    // The same text is drawn again to show that the stored count is used: the measured height is
    // now 3 * 20 = 60.
    inPass(20, [&](auto& context) { m_annotation.drawTextBox(context, 10, 10, L"a long note"); });
    measured = m_device.of("measured");
    ASSERT_EQ(measured.size(), 1u);
    ExpectRect(measured[0].rect, {205, 260, 90, 60}, "three rows");
}

TEST_F(AnnotationDrawingTest, EachPassDrawsTheBodyOnlyWhereItsGateHolds) {
    using PassFunction = void (GraphAnnotation::*)(GraphAnnotation::Context&, std::int32_t);
    // The gate is a pointer to the field that opens the pass, so one loop covers all three gates:
    // body for 20, 30 and 40, marker for 10 and 15, box for 0 and 200.
    struct Case {
        const char* name;
        PassFunction pass;
        std::int32_t TestAnnotation::*gate;
        std::int32_t code;
    };
    const Case cases[] = {
        {"20", &GraphAnnotation::drawPass20, &TestAnnotation::m_bodyKind, 20},
        {"30", &GraphAnnotation::drawPass30, &TestAnnotation::m_bodyKind, 30},
        {"40", &GraphAnnotation::drawPass40, &TestAnnotation::m_bodyKind, 40},
        {"10", &GraphAnnotation::drawPass10, &TestAnnotation::m_markerKind, 10},
        {"15", &GraphAnnotation::drawPass15, &TestAnnotation::m_markerKind, 15},
        {"0", &GraphAnnotation::drawPass0, &TestAnnotation::m_boxKind, 0},
        {"200", &GraphAnnotation::drawPass200, &TestAnnotation::m_boxKind, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new annotation for each case leaves the other two gates at -1, so a pass that asked
        // the wrong gate would draw nothing and fail.
        TestAnnotation annotation;
        annotation.m_bounds = {10, 10, 20, 20};
        // A value that no pass uses, so that a pass turned away by its gate can be seen to leave
        // the draw pass alone.
        annotation.setDrawPass(-5);
        // Opens the gate for graph kind 3 only; the first call passes kind 2 and must do nothing,
        // the second passes 3 and must draw.
        annotation.*c.gate = 3;
        Vantrel::GraphicalObjects::DrawingContext context(m_device, m_mapping);
        m_device.m_calls.clear();
        (annotation.*c.pass)(context, 2);
        EXPECT_TRUE(m_device.m_calls.empty()) << "another graph kind";
        EXPECT_EQ(annotation.getDrawPass(), -5);
        (annotation.*c.pass)(context, 3);
        EXPECT_EQ(annotation.getDrawPass(), c.code);
        const std::vector<Call> fills = m_device.of("fillRect");
        ASSERT_EQ(fills.size(), 1u);
        // World {10, 10, 20, 20} has its top edge at y 30, which is pixel 500 - 150 = 350.
        ExpectRect(fills[0].rect, {50, 350, 100, 100}, "bounds");
        ExpectColour(fills[0].colour, {255, 255, 255, 0, false}, "fill");
        EXPECT_EQ(m_device.of("line").size(), 4u) << "the frame";
    }
}

TEST_F(AnnotationDrawingTest, BoxBackgroundShowsSelectionEditingAndLock) {
    // The none flag is set on purpose: the dot must still be drawn, with the flag cleared.
    constexpr ColorValue kTool{0, 128, 255, 0, true};
    struct Case {
        const char* name;
        bool selected;
        std::int32_t flags;
        bool fixed;
        std::int32_t locked;
        std::int32_t pinned;
        ColorValue background;
        bool lockIcon;
        bool pinDot;
    };
    // The cases fix the order of precedence: selection beats editing, editing beats the grey of a
    // fixed annotation, and white is left when none applies. The lock icon and the pin dot are
    // independent of the background.
    const Case cases[] = {
        {"plain", false, 0, false, 0, 0, {255, 255, 255, 0, false}, false, false},
        {"selected wins", true, 1, true, 0, 0, {176, 196, 222, 0, false}, false, false},
        {"cream while edited", false, 1, true, 0, 0, {255, 245, 214, 0, false}, false, false},
        {"editable on a locked test", false, 0, true, 0, 2, {240, 240, 240, 0, false}, false, true},
        {"selected and locked: lock icon", true, 0, false, 1, 0, {176, 196, 222, 0, false}, true, false},
    };
    m_annotation.addCoefficient(Coefficient(L"Fmax", true));
    // Set directly instead of through placeBox, so the pinned state varied below cannot move the
    // box. In pixels it runs from 200 to 340 across and from 240 to 300 down.
    m_annotation.m_boxRect = {40, 40, 28, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.m_calls.clear();
        // Icon requests are kept by the main object, not by the device, so they need clearing
        // separately.
        m_osMain->m_icons.clear();
        m_annotation.m_selected = c.selected;
        m_annotation.m_editFlags = c.flags;
        m_annotation.m_fixed = c.fixed;
        m_annotation.m_locked = c.locked;
        m_annotation.m_infoBoxPinned = c.pinned;
        inPass(20, [&](auto& context) { m_annotation.drawCoefficientBox(context, 50, 50, kTool); });
        const std::vector<Call> fills = m_device.of("fillRound");
        ASSERT_EQ(fills.size(), 2u);
        // Entry 0 is the shadow, as in the row test; the state shows in the second fill.
        ExpectColour(fills[1].colour, c.background, "background");
        EXPECT_EQ(m_osMain->m_icons, c.lockIcon ? std::vector<int>{245} : std::vector<int>{});
        const std::vector<Call> dots = m_device.of("fillCircle");
        // The tool dot at the box centre, and the pin dot 4 px in from the top right corner.
        ASSERT_EQ(dots.size(), c.pinDot ? 2u : 1u);
        if (c.pinDot) {
            EXPECT_EQ(dots[0].first, (Point{336, 244}));
        }
        // The tool dot is drawn after the pin dot, so it is the last entry whether or not there is
        // a pin dot.
        EXPECT_EQ(dots.back().first, (Point{270, 270}));
        ExpectColour(dots.back().colour, {0, 128, 255, 0, false}, "the tool colour's flag is no none flag");
        EXPECT_EQ(m_device.of("dashedCircle").size(), 1u);
    }
}

TEST_F(AnnotationDrawingTest, ALongLabelEndsBeforeItsWholeValue) {
    // The recording device measures half a style's size a character; a 140 px box at font 20 leaves rows of
    // 130 px. A load's sign mark takes 16 px and a pixel at font 20.
    struct Case {
        const wchar_t* label;
        const wchar_t* value;
        std::int32_t kind;
        bool whole; // the label shows whole, smaller
    };
    // In the normal sizes "Distance at Peak" takes 10 px for its first letter, 1 px of gap and 15
    // * 8 px for the rest, 131 in all, which is more than the whole 130 px row even before the
    // value.
    const Case cases[] = {
        {L"Distance at Peak", L"3.585", 13, false},
        {L"Break Distance", L"5.004", 13, true},
        {L"Peak Load", L"150.05", 1, true},
        {L"Peak Load", L"-150.05", 1, true},
        {L"Break Load", L"12345.678", 13, false},
    };
    // Repeats the recording device's measure, so that the test can work out where texts end
    // without asking the drawing code.
    const auto width = [](const std::wstring& text, int size) { return static_cast<int>(text.size()) * size / 2; };
    m_annotation.m_infoBoxPinned = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.label, c.label + std::wcslen(c.label)) << " "
                                        << std::string(c.value, c.value + std::wcslen(c.value)));
        m_device.m_calls.clear();
        m_annotation.clearCoefficients();
        m_annotation.addCoefficient(Coefficient(c.label, true, c.value, c.kind));
        m_annotation.placeBox(50, 50, m_mapping, 1);
        inPass(30, [&](auto& context) { m_annotation.drawCoefficientBox(context, 50, 50, kBlack); });

        const std::vector<Call> labels = m_device.of("label");
        const std::vector<Call> values = m_device.of(c.kind == 1 ? "signedValue" : "value");
        ASSERT_EQ(labels.size(), 1u);
        ASSERT_EQ(values.size(), 1u);
        const Call& label = labels[0];
        const Call& value = values[0];
        // Only the label gives way; a value made smaller or cut could be misread.
        EXPECT_EQ(value.size, 20) << "the value keeps its size";
        // Both texts get the whole row as their rectangle, so the rectangles cannot show an
        // overlap. The ends of the texts have to be worked out below.
        ExpectRect(value.rect, label.rect, "the value right-aligned in the row");
        // Looks for the first three characters after a minus, "150" for "-150.05", so the check
        // depends neither on the rounding of later digits nor on how the sign is shown.
        EXPECT_NE(value.text.find(std::wstring(c.value).substr(c.value[0] == L'-' ? 1 : 0, 3)), std::wstring::npos);

        // A leading sign is taken off because its room is already counted in the 17 px of the sign
        // mark, 16 and one more.
        std::wstring number = value.text;
        if (c.kind == 1 && !number.empty() && (number[0] == L'-' || number[0] == L'+'))
            number.erase(0, 1);
        // With a six character number of kind 1 this gives 315 - 60 - 17 = 238, so the label may
        // reach 234 at most.
        const double valueStart = label.rect.m_x + label.rect.m_width - width(number, 20) - (c.kind == 1 ? 17 : 0);
        ASSERT_FALSE(label.text.empty());
        // The first letter is measured in its own larger size, then comes one pixel, then the rest
        // in the smaller size.
        const double labelEnd =
            label.rect.m_x + width(label.text.substr(0, 1), label.size) + 1 + width(label.text.substr(1), label.restSize);
        EXPECT_LE(labelEnd + 4, valueStart) << "the label ends before its value with a gap";
        EXPECT_LT(label.restSize, 16) << "shrunk before it is cut";
        // The normal sizes are 20 and 16; shrinking must take the same amount off both.
        EXPECT_EQ(label.size - label.restSize, 4) << "its first letter keeps its gain";
        if (c.whole) {
            EXPECT_EQ(label.text, c.label);
        } else {
            // A cut label ends in one ellipsis character, and what stands before it must be the
            // beginning of the full label; rfind from position 0 answers 0 only then.
            EXPECT_EQ(label.text.back(), L'\u2026');
            EXPECT_EQ(std::wstring(c.label).rfind(label.text.substr(0, label.text.size() - 1), 0), 0u);
        }
    }

    // A label that fits is drawn as ever, in the row's sizes.
    m_device.m_calls.clear();
    // The box of the last case is kept, so no placeBox is needed for this single row.
    m_annotation.clearCoefficients();
    m_annotation.addCoefficient(Coefficient(L"Fmax", true, L"1.5", 13));
    inPass(30, [&](auto& context) { m_annotation.drawCoefficientBox(context, 50, 50, kBlack); });
    const std::vector<Call> labels = m_device.of("label");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, L"Fmax");
    EXPECT_EQ(labels[0].size, 20);
    EXPECT_EQ(labels[0].restSize, 16);
}
