#include "GraphAxis.h"
#include "AxisDrawingSupport.h"
#include "DrawingContext.h"
#include "GraphPrintLayout.h"
#include "NumberPrinting.h"
#include "PaintOptions.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Vantrel::Geometry::Rectangle2;
using Vantrel::GraphicalObjects::DrawingContext;
using Vantrel::GraphicalObjects::PaintOptions;
using Vantrel::Transforms::CoordinateMapping;

namespace {

std::wstring Formatted(double value, int kind) {
    return ZendalDisplayFormatManager::instance().formatByKind(value, kind);
}

class GraphAxisTest : public AxisDrawingTest {
protected:
    // Draws the axis on a device of width x height pixels showing `data`, through the view.
    void drawAxis(GraphAxis& axis, const Rectangle2& data, double width, double height,
                  CoordinateMapping& view) {
        m_mapping = Mapping(data, {0.0, 0.0, width, height});
        DrawingContext context(m_device, m_mapping);
        setRange(axis, data);
        axis.draw(context, m_options, view);
    }
    void drawAxis(GraphAxis& axis, const Rectangle2& data, double width = 1000.0, double height = 600.0) {
        CoordinateMapping view = Mapping(data, {0.0, 0.0, width, height});
        drawAxis(axis, data, width, height, view);
    }
    // The print pass of the labels at print scale 1, the page laid out as the screen is.
    void printAxis(GraphAxis& axis, const Rectangle2& data, double width = 1000.0, double height = 600.0) {
        m_mapping = Mapping(data, {0.0, 0.0, width, height});
        DrawingContext context(m_device, m_mapping);
        setRange(axis, data);
        GraphPrintLayout layout;
        layout.scale = 1.0;
        axis.drawTextsScaled(context, m_options, m_mapping, layout);
    }
    static void setRange(GraphAxis& axis, const Rectangle2& data) {
        axis.setXMin(data.m_x);
        axis.setXMax(data.m_x + data.m_width);
        axis.setYMin(data.m_y);
        axis.setYMax(data.m_y + data.m_height);
    }
    static std::unique_ptr<GraphAxis> Axis(bool vertical) {
        if (vertical)
            return std::make_unique<VerticalGraphAxis>(1, Vector3D(), Vector3D());
        return std::make_unique<HorizontalGraphAxis>(0, Vector3D(), Vector3D());
    }

    AxisDevice m_device;
    PaintOptions m_options;
    CoordinateMapping m_mapping;
};

struct LabelCase {
    const char* name;
    bool vertical;
    double low, high, sign;
    int kind;
    double zeroOffset;
    double firstTick;
    std::vector<double> values;
    bool firstMark;
};

class AxisLabels : public GraphAxisTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AxisLabels, ElevenTicksCarryTheViewsValues) {
    const LabelCase& c = GetParam();
    auto axis = Axis(c.vertical);
    axis->setQuantityKind(c.kind);
    axis->setSign(c.sign);
    const Rectangle2 data = c.vertical ? Rectangle2(0.0, c.low, 100.0, c.high - c.low)
                                       : Rectangle2(c.low, 0.0, c.high - c.low, 100.0);
    drawAxis(*axis, data);

    EXPECT_DOUBLE_EQ(axis->zeroOffset(), c.zeroOffset);
    EXPECT_EQ(m_device.of("line").size(), 12u) << "the axis line and eleven ticks";
    const double firstTick = c.vertical ? axis->tickY0(-1, m_mapping) : axis->tickX0(-1, m_mapping);
    const double lastTick = c.vertical ? axis->tickY0(9, m_mapping) : axis->tickX0(9, m_mapping);
    EXPECT_NEAR(firstTick, c.firstTick, 1e-9);
    EXPECT_NEAR(lastTick, c.high, 1e-9);

    // Each label reads as the display format writes its value; a push mark stands for a "-".
    std::vector<std::wstring> expected;
    for (double value : c.values)
        expected.push_back(Formatted(value, c.kind));
    const auto labels = m_device.labels();
    ASSERT_EQ(labels.size(), 11u);
    std::vector<std::wstring> shown;
    for (const AxisDevice::Call& label : labels)
        shown.push_back((label.pushMark() ? L"-" : L"") + label.text);
    EXPECT_EQ(shown, expected);
    if (c.kind == 1) {
        // Only the ends of a load axis carry the direction mark, through the value text.
        EXPECT_EQ(labels.front().op == "value" && labels.front().mark, c.firstMark);
        EXPECT_EQ(labels.back().op, "value");
        EXPECT_TRUE(labels.back().mark);
        EXPECT_EQ(labels.back().kind, 1);
        EXPECT_EQ(labels[5].op, "text");
        for (const AxisDevice::Call& label : labels)
            EXPECT_EQ(label.alignment, 2) << "vertical labels stand right-aligned";
    } else {
        EXPECT_EQ(labels.front().alignment, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisLabels,
    ::testing::Values(
        LabelCase{"Unzoomed", false, 0, 100, 1, 2, 0, 0, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, true},
        LabelCase{"SignMinusOne",
                  false,
                  0,
                  100,
                  -1,
                  2,
                  0,
                  0,
                  {0, -10, -20, -30, -40, -50, -60, -70, -80, -90, -100},
                  true},
        LabelCase{"JustBelowZeroStartsAtZero",
                  true,
                  -0.5,
                  100,
                  1,
                  1,
                  0.5,
                  0,
                  {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
                  false},
        LabelCase{"FarBelowZeroKeepsItsStart",
                  true,
                  -20,
                  100,
                  1,
                  1,
                  0,
                  -20,
                  {-20, -8, 4, 16, 28, 40, 52, 64, 76, 88, 100},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphAxisTest, CellsBelowTenPixelsGetNoLabelsAndTinyLabelsGiveWayToThreeWideOnes) {
    const Rectangle2 data(0.0, 0.0, 100.0, 100.0);
    struct {
        double width;
        int charWidth;
        std::size_t labels;
        std::size_t wide;
    } cases[] = {{90.0, 1, 0, 0}, {100.0, 1, 6, 0}, {100.0, 100, 0, 3}};
    for (const auto& c : cases) {
        m_device.m_calls.clear();
        m_device.m_charWidth = c.charWidth;
        HorizontalGraphAxis axis(0, {}, {});
        drawAxis(axis, data, c.width, 600.0);
        const auto texts = m_device.of("text");
        const std::size_t wide = std::count_if(texts.begin(), texts.end(), [&](const AxisDevice::Call& call) {
            return call.rect.m_width > 2.5 * c.width / 10.0;
        });
        EXPECT_EQ(texts.size(), c.labels + c.wide) << c.width << " px, " << c.charWidth << " a character";
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(m_device.of("line").size(), 12u);
    }
    // The wide labels, unshortened: the view's values at ticks 0, 3 and 7, left, centred and right.
    const auto wide = m_device.of("text");
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0].text, Formatted(0.0, 2));
    EXPECT_EQ(wide[1].text, Formatted(30.0, 2));
    EXPECT_EQ(wide[2].text, Formatted(70.0, 2));
    EXPECT_EQ(wide[0].alignment, 0);
    EXPECT_EQ(wide[1].alignment, 1);
    EXPECT_EQ(wide[2].alignment, 2);
}

// An exponent label that no shortening fits in its cell keeps its mantissa: fewer ticks are labelled.
TEST_F(GraphAxisTest, AnExponentLabelInANarrowCellKeepsItsMantissaOnFewerTicks) {
    m_formats.setItemText(ZendalDataGuid(L"Notation"), L"NotationEngineering");
    m_device.m_charWidth = 8;
    HorizontalGraphAxis axis(0, {}, {});
    drawAxis(axis, {0.0, 0.0, 100000.0, 100.0}, 100.0, 600.0);
    const auto labels = m_device.texts("text");
    ASSERT_GE(labels.size(), 2u);
    EXPECT_LT(labels.size(), 11u);
    for (const std::wstring& label : labels)
        EXPECT_NE(label.front(), L'e') << Vantrel::Text::ToUtf8(label) << ": the mantissa is gone";
}

TEST_F(GraphAxisTest, VerticalLabelsFitTheirBoxInTheFontTheyAreDrawnIn) {
    m_device.m_charWidth = 12;
    m_device.m_plainCharWidth = 5;
    VerticalGraphAxis axis(1, {}, {});
    axis.setQuantityKind(1);
    drawAxis(axis, {0.0, -150.0, 100.0, 300.0});
    const auto labels = m_device.labels();
    ASSERT_EQ(labels.size(), 11u);
    for (const AxisDevice::Call& label : labels) {
        EXPECT_LT(static_cast<double>(label.text.size() * 12), label.rect.m_width) << label.text;
        EXPECT_FALSE(label.text.empty());
    }
}

TEST_F(GraphAxisTest, TitleAndZoomBarOnlyForACurrentTestThatIsNotRunning) {
    struct {
        const char* name;
        bool vertical;
        int test; // 0 none, 1 idle, 2 running
        bool zoomed;
        std::size_t titles;
        std::size_t bars;
    } cases[] = {{"idle zoomed", false, 1, true, 1, 1},
                 {"idle unzoomed", false, 1, false, 1, 0},
                 {"running", false, 2, true, 0, 0},
                 {"no test", false, 0, true, 0, 0},
                 {"vertical zoomed", true, 1, true, 1, 1}};
    const Rectangle2 data(0.0, 0.0, 100.0, 100.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.m_calls.clear();
        m_osMain->m_flags.clear();
        gKvTestPtr = c.test ? KvTestPtr(new KvTest) : KvTestPtr();
        if (c.test == 2)
            gKvTestPtr->setRunning(true);
        // The middle half of the data along both axes.
        CoordinateMapping view =
            Mapping(c.zoomed ? Rectangle2(25.0, 25.0, 50.0, 50.0) : data, {0.0, 0.0, 1000.0, 600.0}, data);
        auto axis = Axis(c.vertical);
        axis->setTitle(L"Load");
        drawAxis(*axis, data, 1000.0, 600.0, view);
        EXPECT_EQ(m_device.of(c.vertical ? "turned" : "centred").size(), c.titles);
        const auto bars = m_device.of("bar");
        ASSERT_EQ(bars.size(), c.bars);
        if (c.titles) {
            EXPECT_EQ(m_osMain->m_flags.back(), c.vertical ? 2 : 0) << "the vertical title is turned";
        }
        if (!c.bars)
            continue;
        EXPECT_EQ(bars[0].colour.m_transparency, 128);
        if (c.vertical) {
            EXPECT_NEAR(bars[0].rect.m_y, 150.0, 1e-6);
            EXPECT_NEAR(bars[0].rect.m_height, 300.0, 1e-6);
        } else {
            EXPECT_NEAR(bars[0].rect.m_x, 250.0, 1e-6);
            EXPECT_NEAR(bars[0].rect.m_width, 500.0, 1e-6);
        }
        // The labels follow the view: its start and a tenth of its width a tick.
        EXPECT_EQ(m_device.texts("text")[1], Formatted(30.0, 2));
    }
}

TEST_F(GraphAxisTest, PrintLabelsAndTitleMoveOffThePageEdgeAndStretchByThePrintScale) {
    // A square mapping, 10 pixels a unit both ways, printed at scale 2.
    CoordinateMapping print = Mapping({0, 0, 100, 100}, {0, 0, 1000, 1000});
    DrawingContext context(m_device, print);
    GraphPrintLayout layout;
    layout.scale = 2.0;
    HorizontalGraphAxis horizontal(0, {}, {});
    VerticalGraphAxis vertical(1, {}, {});
    vertical.setQuantityKind(1);
    for (GraphAxis* axis : {static_cast<GraphAxis*>(&horizontal), static_cast<GraphAxis*>(&vertical)}) {
        axis->setXMax(100);
        axis->setYMax(100);
        axis->drawTextsScaled(context, m_options, print, layout);
    }
    const auto all = m_device.labels();
    ASSERT_EQ(all.size(), 22u);
    const std::vector<AxisDevice::Call> labels(all.begin(), all.begin() + 11);
    // 7 to 21 pixels below the line, moved down by 24 x 2 and twice as deep: 1041 to 1069.
    EXPECT_NEAR(labels[0].rect.m_y, 1041.0, 1e-6);
    EXPECT_NEAR(labels[0].rect.m_height, 28.0, 1e-6);
    const auto title = m_device.of("centred");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].rect.m_y, 1111.0, 1e-6);
    EXPECT_NEAR(title[0].rect.m_height, 28.0, 1e-6);
    const std::vector<AxisDevice::Call> loads(all.begin() + 11, all.end());
    EXPECT_EQ(loads.front().op, "printValue")
        << "marked load labels through the print twin of the value text";
    EXPECT_EQ(loads.back().op, "printValue");
    EXPECT_EQ(m_device.of("printValue").size(), 2u);
    // 50 to 7 pixels left of the line, moved left by 42 x 2 and twice as wide.
    EXPECT_NEAR(loads[0].rect.m_x, -134.0, 1e-6);
    EXPECT_NEAR(loads[0].rect.m_width, 86.0, 1e-6);
    EXPECT_TRUE(m_device.of("bar").empty()) << "no zoom bar in print";
}

// However narrow the range, no two ticks read alike and each label reads its tick's value to within
// half a step, sign included, whole in its box, in a font wide enough that the cells would cut the labels.
// The device shows a value text as the program's does: the sign as a mark at the marked ends, else the
// text without its "-".
TEST_F(GraphAxisTest, EveryTickLabelIsDistinctAndTrueToItsTick) {
    const struct {
        const char* name;
        bool vertical;
        double low, high, sign;
        int kind;
    } cases[] = {
        {"narrow load", true, 115.0, 121.0, 1.0, 1},        {"wide load", true, 0.0, 2000.0, 1.0, 1},
        {"tiny distance", false, 1.0, 1.009, 1.0, 2},       {"push load", true, -121.0, -115.0, 1.0, 1},
        {"push load by sign", true, 115.0, 121.0, -1.0, 1}, {"load across zero", true, -50.0, 250.0, 1.0, 1},
        {"push distance", false, 2.0, 2.006, -1.0, 2},      {"thousands", true, 1000.0, 6000.0, 1.0, 1},
    };
    for (const bool print : {false, true}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (print ? " printed" : "");
            m_device.m_calls.clear();
            m_device.m_charWidth = 11;
            auto axis = Axis(c.vertical);
            axis->setQuantityKind(c.kind);
            axis->setSign(c.sign);
            const Rectangle2 data = c.vertical ? Rectangle2(0.0, c.low, 100.0, c.high - c.low)
                                               : Rectangle2(c.low, 0.0, c.high - c.low, 100.0);
            if (print)
                printAxis(*axis, data);
            else
                drawAxis(*axis, data);
            const auto calls = m_device.labels();
            ASSERT_EQ(calls.size(), 11u) << name;
            std::vector<double> values;
            std::string all;
            for (const AxisDevice::Call& call : calls) {
                // The push mark stands for the sign the text gave up.
                const bool pushMark = call.pushMark();
                values.push_back((pushMark ? -1.0 : 1.0) * Vantrel::Units::ReadNumberText(call.text));
                all += std::string(" ") + (pushMark ? "(push)" : "") + Vantrel::Text::ToUtf8(call.text);
                EXPECT_LT(static_cast<double>(call.text.size() * 11), call.rect.m_width + 1e-9)
                    << name << ": " << Vantrel::Text::ToUtf8(call.text) << " is cut by its box";
            }
            const double step = (c.high - c.low) / 10.0;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const double tick = (c.low + static_cast<double>(i) * step) * c.sign;
                EXPECT_NEAR(values[i], tick, step / 2.0 + 1e-12) << name << ", label " << i << ":" << all;
                if (i > 0) {
                    EXPECT_NE(values[i], values[i - 1]) << name << ":" << all;
                }
            }
        }
    }
}

TEST(ShortenNumberText, DropsOneMantissaDigitAndKeepsTheExponent) {
    const struct {
        const wchar_t* text;
        const wchar_t* shorter;
    } cases[] = {{L"12.55", L"12.5"},    {L"12.5", L"12"},    {L"1,5", L"1"},     {L"100", L"10"},
                 {L"1.5e+05", L"1e+05"}, {L"1e+05", L"e+05"}, {L"e+05", L"e+05"}, {L"", L""}};
    for (const auto& c : cases)
        EXPECT_EQ(ShortenNumberText(c.text), c.shorter) << c.text;
}

} // namespace

// Along the distance axis no two labels meet, however long the values are for the cells: where a label
// would reach the next one, only every second (fifth, tenth) tick is labelled, from the lower end, each
// label centred on its tick in the room of the ticks left out and never wider than that room.
TEST_F(GraphAxisTest, HorizontalLabelsNeverRunIntoEachOther) {
    const struct {
        double low, span, width;
        int charWidth;
        std::size_t labels;
    } cases[] = {
        {0.0, 100.0, 1000.0, 8, 11}, // "100.000" fits its 100-pixel cell
        {0.0, 100.0, 600.0, 8, 6}, // 60 pixels: every second
        {1000.0, 150.0, 500.0, 8, 6}, // "1150.000" in 50 pixels: every second, whole
        {10000.0, 150.0, 400.0, 8, 6}, // "10150.000" in 40 pixels would lose a whole digit
    };
    for (const auto& c : cases) {
        m_device.m_calls.clear();
        m_device.m_charWidth = c.charWidth;
        HorizontalGraphAxis axis(0, {}, {});
        drawAxis(axis, {c.low, 0.0, c.span, 100.0}, c.width, 600.0);
        const auto labels = m_device.of("text");
        std::string all;
        for (const auto& label : labels)
            all += " " + Vantrel::Text::ToUtf8(label.text) + "@" + std::to_string(label.rect.m_x) + "/" +
                   std::to_string(label.rect.m_width);
        EXPECT_EQ(labels.size(), c.labels) << c.width << " px:" << all;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const double textWidth = static_cast<double>(labels[i].text.size() * c.charWidth);
            EXPECT_LE(textWidth, labels[i].rect.m_width) << Vantrel::Text::ToUtf8(labels[i].text);
            if (i > 0) {
                const double gap = (labels[i].rect.m_x + labels[i].rect.m_width / 2 - textWidth / 2) -
                                   (labels[i - 1].rect.m_x + labels[i - 1].rect.m_width / 2 +
                                    labels[i - 1].text.size() * c.charWidth / 2.0);
                EXPECT_GT(gap, 0.0) << Vantrel::Text::ToUtf8(labels[i - 1].text) << " meets "
                                    << Vantrel::Text::ToUtf8(labels[i].text);
            }
        }
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front().text, Formatted(c.low, 2)) << "the lower end keeps its label";
    }
}
