/*
 * Draws the step list and the status panel into memory and checks pixels, recorded texts and
 * measured widths. The StepsListTest fixture puts a fresh test into gKvTestPtr and installs
 * DrawingOSMain, which supplies real text styles, two coloured pictures and a hand-set clock.
 * Pixel cases build their steps with testOf, draw onto a StepsListSurface and read colours back
 * through rgb(). StatusCardTest adds phrases, batch data and two runs, and records texts instead
 * of pixels. Rows are 74 pixels high, so the middle of row index k lies at y = 74k + 37, from
 * which the bracket probes are derived.
 */
#include "KvTest.h"

#include "FakeQuerySteps.h"
#include "NimbralOSImage.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// Must equal the colour that StepsListSurface fills in, because the cases read this value as
// "nothing was drawn here".
constexpr std::uint32_t kBackground = 0x323232;
// The two picture colours differ from each other and from the card colours, so one pixel tells
// which image a badge used.
constexpr std::uint32_t kImage152 = 0xFF00FF;
constexpr std::uint32_t kImage497 = 0x0000FF;

// A picture of one colour.
class SolidImage : public NimbralOSImage {
public:
    SolidImage(std::uint32_t rgb, int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        m_width = width;
        m_height = height;
        cairo_t* cr = cairo_create(m_surface);
        // Cairo takes channels from 0.0 to 1.0: 0xFF00FF splits into 255, 0, 255 and becomes 1.0,
        // 0.0, 1.0.
        cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~SolidImage() override { cairo_surface_destroy(m_surface); }
    // Hands out the raw surface without adding a reference, so the handle is good only while this
    // image lives.
    std::uintptr_t handle() const override { return reinterpret_cast<std::uintptr_t>(m_surface); }

private:
    cairo_surface_t* m_surface;
};

// Real text styles, images 152 and 497 as solid colours, and a clock of our choosing.
class DrawingOSMain : public CountingGuidOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
    SmartCountedPtr<NimbralOSImage> newImageFromResource(int id, int width, int height) override {
        // Other resource ids get an empty pointer, so a cell that asks for another picture
        // receives none.
        if (id != 152 && id != 497)
            return {};
        // The picture takes the size asked for, so a pixel inside the badge area shows the colour
        // at whatever scale it was requested.
        return SmartCountedPtr<NimbralOSImage>(new SolidImage(id == 152 ? kImage152 : kImage497, width, height));
    }
    std::uint32_t milliseconds() const override { return m_now; }
    // Time stands still unless a case assigns this field, which makes drawings that depend on the
    // clock repeatable.
    std::uint32_t m_now = 0;
};

// A memory canvas with its device context. m_surface is declared before m_dc because members are
// initialised in declaration order and the context is built from the surface.
class StepsListSurface {
public:
    StepsListSurface(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), m_dc(m_surface) {
        // A new cairo image surface starts out zeroed, which is black here; the fill gives
        // untouched pixels the value of kBackground.
        m_dc.fillRect(0, 0, width, height, {0x32, 0x32, 0x32, 0, false});
    }
    ~StepsListSurface() { cairo_surface_destroy(m_surface); }
    std::uint32_t rgb(int x, int y) const {
        // Cairo may hold back drawing, so it is flushed before the pixel memory is read directly.
        cairo_surface_flush(m_surface);
        // Rows are stepped by the stride and not by 4 * width, since cairo decides how long a row
        // is in memory.
        const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        // RGB24 keeps a pixel in a 32-bit word whose top byte is unused, so that byte is masked
        // off before colours are compared. x and y are not range checked.
        return *reinterpret_cast<const std::uint32_t*>(row + 4 * x) & 0xFFFFFF;
    }
    NimbralOSXPDeviceContext& dc() { return m_dc; }

private:
    cairo_surface_t* m_surface;
    NimbralOSXPDeviceContext m_dc;
};

// Compares channel by channel, allowing a difference of up to 32: 0xDF against 0xFF passes (32),
// 0xDE fails (33). The background's 0x32 is 50 away from a zero channel, so bare background cannot
// pass for cyan or blue.
bool Near(std::uint32_t drawn, std::uint32_t wanted) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((drawn >> shift) & 0xFF) - static_cast<int>((wanted >> shift) & 0xFF)) > 32)
            return false;
    return true;
}

class RangeStep : public FakeQueryStep {
public:
    RangeStep(std::int32_t from, std::int32_t to, std::int32_t kind, std::uint8_t blue)
        : FakeQueryStep(L"KvCycleForNumberStep") {
        // The colour follows from the kind: red stays 0 and green is 255 only for kind -1. With
        // blue 255, kind -1 therefore gives cyan (the batch) and kind 1 plain blue (the cycle).
        range = StepRange{from, to, kind, 0, static_cast<std::uint8_t>(kind == -1 ? 255 : 0), blue};
    }
};

class StepsListTest : public ::testing::Test {
protected:
    // A new KvTest for each case keeps steps, runs and editor state from leaking into the next
    // one.
    void SetUp() override { gKvTestPtr = KvTestPtr(new KvTest); }
    void TearDown() override { gKvTestPtr.reset(); }

    // Replaces the steps of the global test and returns that same test, so the reference is valid
    // until TearDown resets gKvTestPtr.
    KvTest& testOf(std::vector<KvTestStepPtr> steps) {
        gKvTestPtr->steps() = std::move(steps);
        // Step numbers count from 1 while rows count from 0. A step pushed onto steps() later gets
        // no number from here.
        for (std::size_t i = 0; i < gKvTestPtr->steps().size(); ++i)
            gKvTestPtr->steps()[i]->setStepNo(static_cast<std::int32_t>(i + 1));
        return *gKvTestPtr;
    }
    static KvTestStepPtr Plain(const wchar_t* type = L"KvPauseStep") { return KvTestStepPtr(new FakeQueryStep(type)); }

    SmartCountedPtr<DrawingOSMain> m_osMain{new DrawingOSMain};
    // Declared after m_osMain, so it is built from a finished object and ends its scope before
    // that object is released.
    OSMainAccess::Scoped m_useOSMain{m_osMain};
};

// The list starts 30 pixels in, so the strip is x 12 to 29.
TEST_F(StepsListTest, BracketsOfABatchAndACycleSitSideBySideWithTheirArrows) {
    // The batch covers steps 1 to 4, with row middles at y 37 and 259; the cycle covers steps 6 to
    // 8, with middles at 407 and 555. The line probes sit 4 pixels inside these ends (41, 255,
    // 411), the arrow probes 2 pixels below the first or 6 above the last (409, 253, 549).
    KvTest& test = testOf({KvTestStepPtr(new RangeStep(1, 4, -1, 255)), Plain(), Plain(), Plain(), Plain(),
                           KvTestStepPtr(new RangeStep(6, 8, 1, 255)), Plain(), Plain()});
    StepsListSurface surface(60, 600);
    // The rectangle is the list itself; the brackets go into the strip to its left. With the strip
    // starting at x 12, "+5" is x 17 and "+9" is x 21.
    test.drawRangeBrackets(surface.dc(), {30, 0, 60, 600}, 0);
    constexpr std::uint32_t kCyan = 0x00FFFF;
    constexpr std::uint32_t kBlue = 0x0000FF;
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t rgb;
    } const probes[] = {
        {"batch bracket at +5", 17, 150, kCyan},   {"batch bracket 1 wide", 18, 150, kBackground},
        {"batch from line", 16, 41, kCyan},        {"batch to line", 16, 255, kCyan},
        {"batch to arrow", 14, 253, kCyan},        {"no batch from arrow", 14, 39, kBackground},
        {"cycle bracket at +9", 21, 480, kBlue},   {"cycle bracket 1 wide", 20, 480, kBackground},
        {"cycle from arrow", 14, 409, kBlue},      {"cycle to arrow", 14, 549, kBlue},
        {"cycle from line", 20, 411, kBlue},       {"nothing in the list", 30, 411, kBackground},
        {"nothing between", 17, 300, kBackground},
    };
    // The arrowheads are smoothed: each channel within 32 of the range's colour.
    for (const Probe& probe : probes)
        EXPECT_TRUE(Near(surface.rgb(probe.x, probe.y), probe.rgb)) << probe.what << " " << std::hex << surface.rgb(probe.x, probe.y);

    // Scrolled down two rows the cycle moves up by two rows.
    StepsListSurface scrolled(60, 600);
    // The last argument is the first visible row. Two rows are 2 * 74 = 148 pixels, so the cycle's
    // upper line moves from y 411 to 263.
    test.drawRangeBrackets(scrolled.dc(), {30, 0, 60, 600}, 2);
    EXPECT_EQ(scrolled.rgb(20, 411 - 148), kBlue);
}

TEST_F(StepsListTest, ALoneCycleIsThreeWideAndAnEmptyRangeHidesEveryBracket) {
    // The range of steps 3 to 5 runs from y 185 to 333, so y 250 crosses the upright part of the
    // bracket, clear of both arrows.
    KvTest& test = testOf({Plain(), Plain(), KvTestStepPtr(new RangeStep(3, 5, 1, 255)), Plain(), Plain()});
    StepsListSurface surface(60, 400);
    test.drawRangeBrackets(surface.dc(), {30, 0, 60, 400}, 0);
    for (int x : {19, 20, 21})
        EXPECT_EQ(surface.rgb(x, 250), 0x0000FFu) << x;
    EXPECT_EQ(surface.rgb(18, 250), kBackground);
    EXPECT_EQ(surface.rgb(22, 250), kBackground);

    // A range from 4 to 4 counts as empty. The valid cycle of steps 3 to 5 is still in the list,
    // yet its bracket must vanish too.
    test.steps().push_back(KvTestStepPtr(new RangeStep(4, 4, 1, 255)));
    StepsListSurface none(60, 400);
    test.drawRangeBrackets(none.dc(), {30, 0, 60, 400}, 0);
    EXPECT_EQ(none.rgb(20, 250), kBackground);
}

TEST_F(StepsListTest, CardColourFollowsMarkValidityAndTheEditorsChoice) {
    // The cases fix which rule wins: invalid beats marked, and the editor's choice beats invalid,
    // except on the first row, where the card stays in the invalid colour.
    struct Case {
        const char* name;
        std::size_t row;
        bool marked, valid, editorOnThisStep;
        std::uint32_t card;
    } const cases[] = {
        {"ordinary", 1, false, true, false, 0xE0E0E0}, {"marked", 1, true, true, false, 0xFFFFFF},
        {"marked invalid", 1, true, false, false, 0xFF8080}, {"chosen invalid", 1, false, false, true, 0xA0FFA0},
        {"chosen on the first row", 0, false, false, true, 0xFF8080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTest& test = testOf({Plain(L"KvPreTestStep"), Plain(), Plain(L"KvDataStep"), Plain(L"KvPostTestStep")});
        auto& step = static_cast<FakeQueryStep&>(*test.steps()[c.row]);
        step.setMarked(c.marked);
        step.valid = c.valid;
        // The second value is a step number, hence row + 1. In the cases with the editor off it
        // still names this row, which shows that the number alone does not turn a card green.
        test.stepEditorState() = {c.editorOnThisStep, static_cast<std::int32_t>(c.row + 1)};
        StepsListSurface surface(600, 74);
        EXPECT_EQ(test.drawCell(surface.dc(), static_cast<int>(c.row), {0, 0, 600, 74}), 1);
        // This point lies on the card, and the next one at x 2 lies left of its edge, where the
        // background must remain.
        EXPECT_EQ(surface.rgb(80, 11), c.card);
        EXPECT_EQ(surface.rgb(2, 37), kBackground);
    }
}

TEST_F(StepsListTest, BadgeShowsTheEditingImageBeforeTheDataStepAndIndentMovesTheCard) {
    // The data step is at row index 2, so row 1 is the one ordinary step before it. With the
    // editor open, row 0 and the data step itself still keep image 497.
    KvTest& test = testOf({Plain(L"KvPreTestStep"), Plain(), Plain(L"KvDataStep"), Plain(L"KvPostTestStep")});
    struct Case {
        const char* name;
        bool editorOpen;
        int row;
        std::uint32_t badge;
    } const cases[] = {
        {"editing, before the data step", true, 1, kImage152},
        {"editing, the data step", true, 2, kImage497},
        {"editing, the first row", true, 0, kImage497},
        {"not editing", false, 1, kImage497},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No step has number 99, so the editor counts as open without any of these rows being the
        // chosen one.
        test.stepEditorState() = {c.editorOpen, 99};
        StepsListSurface surface(600, 74);
        test.drawCell(surface.dc(), c.row, {0, 0, 600, 74});
        // Card right edge 583: the badge image from 512 to 559, 13 down.
        EXPECT_EQ(surface.rgb(514, 15), c.badge);
    }

    // The selected step's card is all but its picture: white, no badge.
    test.stepEditorState() = {};
    // The point that held the badge above must now be plain white, as must the middle of the card.
    test.steps()[1]->setSelected(true);
    StepsListSurface selected(600, 74);
    test.drawCell(selected.dc(), 1, {0, 0, 600, 74});
    EXPECT_EQ(selected.rgb(514, 15), 0xFFFFFFu);
    EXPECT_EQ(selected.rgb(300, 37), 0xFFFFFFu);
    test.steps()[1]->setSelected(false);

    // Two indent levels put the card's left edge between x 33 and 36. The unindented row 2 drawn
    // below already shows its card at x 6, so the indent belongs to the step and does not shift
    // its neighbours.
    test.steps()[1]->setIndentLevel(2);
    StepsListSurface indented(600, 74);
    test.drawCell(indented.dc(), 1, {0, 0, 600, 74});
    EXPECT_EQ(indented.rgb(33, 37), kBackground);
    EXPECT_EQ(indented.rgb(36, 37), 0xE0E0E0u);
    StepsListSurface level0(600, 74);
    test.drawCell(level0.dc(), 2, {0, 0, 600, 74});
    EXPECT_EQ(level0.rgb(6, 37), 0xE0E0E0u);
}

// Records the status card's texts with the top of their boxes.
class TextRecorder : public NimbralOSDeviceContext {
public:
    struct Text {
        std::wstring text;
        int top;
        NimbralOSColor colour;
    };
    // Both overrides record instead of drawing and keep the order of the calls, so expectations
    // can rely on which text came first.
    void drawTextLeft(int, int top, int, int, NimbralOSColor colour, const std::wstring& text, Style) override {
        texts.push_back({text, top, colour});
    }
    void drawTextWrapped(int, int top, int, int, NimbralOSColor colour, const std::wstring& text, Style,
                         bool) override {
        texts.push_back({text, top, colour});
    }
    // Drops positions and colours for the cases that compare wording only.
    std::vector<std::wstring> all() const {
        std::vector<std::wstring> out;
        for (const Text& t : texts)
            out.push_back(t.text);
        return out;
    }
    std::vector<Text> texts;
};

// Gives a step a name of its own, so that its card can be found among the recorded texts.
class NamedStep : public FakeQueryStep {
public:
    explicit NamedStep(std::wstring name) : FakeQueryStep(L"KvPauseStep"), m_name(std::move(name)) {}
    std::wstring fullName() const override { return m_name; }
    std::wstring m_name;
};

class StatusCardTest : public StepsListTest {
protected:
    void SetUp() override {
        // Has to come first: it creates the global test that testOf fills further down.
        StepsListTest::SetUp();
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
        // std::pair deduces pointers from the literals, so entries of different lengths share one
        // type and fit one list. The doubled percent sign comes out as a single one when the
        // phrase is formatted.
        for (const auto& [key, text] : {std::pair{L"TestForBatch", L"Run %d of %d (%s)"},
                                        std::pair{L"TestCompletedForBatch", L"Done %d of %d (%s) 100%%"},
                                        std::pair{L"JustBatchName", L"Runs %s (%s)"},
                                        std::pair{L"TestCompleted", L"Finished"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
        KvTestStepPtr preTest = Plain(L"KvPreTestStep");
        // The batch name and size sit on the first step, and the runs carry the same name B-1.
        // Both run numbers, 6 and 7, lie above the batch size of 5, and the expected totals then
        // equal the run number: "7 of 7", "6 of 6".
        preTest->inputCoefficients() = {ValueCoefficient(L"CoefMaterialBatch", L"B-1"),
                                   ValueCoefficient(L"CoefMaterialBatchSize", L"5")};
        KvTest& test = testOf({preTest, Plain(L"KvDataStep"), Plain(L"KvPostTestStep")});
        for (int runNo : {6, 7}) {
            KvRunPtr run = MakeCounted<KvRun>();
            run->coefficients() = {ValueCoefficient(L"CoefRunNo", FormatWideText(L"%d", runNo).c_str()),
                                   ValueCoefficient(L"CoefMaterialBatch", L"B-1")};
            test.runs().push_back(run);
        }
        test.setStopped(true);
        test.setRunStepIndex(-1);
    }
    std::vector<std::wstring> draw() {
        TextRecorder recorder;
        gKvTestPtr->drawStatusPanel(recorder, {0, 0, 400, 300});
        return recorder.all();
    }
    ZendiTextManager m_phrases;
    // Declared after m_phrases, whose address it takes, so the scope ends before the phrases are
    // destroyed.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
};

TEST_F(StatusCardTest, FinishedRunOrBatchText) {
    KvTest& test = *gKvTestPtr;
    // The steps below build on one another, each changing one thing on the state before it. Run 7
    // reads as done until it has an error; run 6 has no error and still gets the "Run" text.
    test.runs()[1]->setSelected(1);
    EXPECT_EQ(draw(), std::vector<std::wstring>{L"Done 7 of 7 (B-1) 100%"});
    test.runs()[1]->setError(true, L"", L"", L"", __FILE__, __LINE__);
    EXPECT_EQ(draw(), std::vector<std::wstring>{L"Run 7 of 7 (B-1)"});
    test.runs()[1]->clearSelection();
    test.runs()[0]->setSelected(1);
    EXPECT_EQ(draw(), std::vector<std::wstring>{L"Run 6 of 6 (B-1)"});
    // A collapsed run shows its range text in place of a single number.
    test.runs()[0]->setCollapsed(1);
    test.runs()[0]->collapsedRunRange() = L"1-6";
    EXPECT_EQ(draw(), std::vector<std::wstring>{L"Runs 1-6 (B-1)"});
    // Without batch coefficients on the first step the plain text appears, even though the run is
    // still collapsed.
    test.steps()[0]->inputCoefficients().clear();
    EXPECT_EQ(draw(), std::vector<std::wstring>{L"Finished"});
    test.runs()[0]->clearSelection();
    EXPECT_TRUE(draw().empty());
}

TEST_F(StatusCardTest, TheRunningStepsCardSlidesToTheNextWithTheInterStepTimer) {
    KvTest& test = *gKvTestPtr;
    // Assigned directly and not through testOf, as the case picks the running step by index and
    // needs no step numbers.
    test.steps() = {KvTestStepPtr(new NamedStep(L"Now")), KvTestStepPtr(new NamedStep(L"Next"))};
    test.setRunning(true);
    test.setRunStepIndex(0);
    test.setAdvance(true);
    // 0xFFFFFC18 is 2^32 - 1000, so unsigned subtraction gives 0, 1000 and 4000 ms elapsed for the
    // three cases. The cards stand 64 pixels apart and have moved up by 0, 32 and 64; in the end
    // "Next" is at 72, where "Now" began.
    test.setInterStepTimerStart(0xFFFFFC18u); // one second before the tick wraps
    struct Case {
        std::uint32_t now;
        int nowTop, nextTop;
    } const cases[] = {{0xFFFFFC18u, 72, 136}, {0u, 40, 104}, {3000u, 8, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        m_osMain->m_now = c.now;
        TextRecorder recorder;
        test.drawStatusPanel(recorder, {0, 0, 400, 300});
        std::vector<std::pair<std::wstring, int>> names;
        for (const auto& text : recorder.texts)
            if (text.text == L"Now" || text.text == L"Next")
                names.emplace_back(text.text, text.top);
        EXPECT_EQ(names, (std::vector<std::pair<std::wstring, int>>{{L"Now", c.nowTop}, {L"Next", c.nextTop}}));
    }
    // With the advance off a single card remains, and the error turns its name red.
    test.setError(true);
    TextRecorder recorder;
    test.setAdvance(false);
    test.drawStatusPanel(recorder, {0, 0, 400, 300});
    ASSERT_EQ(recorder.texts.size(), 2u); // the name and the empty summary of the one card
    EXPECT_EQ(recorder.texts[0].colour.m_red, 255);
    EXPECT_EQ(recorder.texts[0].colour.m_green, 0);
}

} // namespace

namespace {

// Measures each two-style line as it is drawn, with the real text measure: its width, its room and sizes.
class SummaryMeasuringDC : public NimbralOSXPDeviceContext {
public:
    using NimbralOSXPDeviceContext::NimbralOSXPDeviceContext;
    // Measures the line as its two parts: the first character, a gap of 1 pixel, then the rest.
    // The text must not be empty, since substr(1) would throw. Passing the call on to the base
    // class keeps the real drawing.
    int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                          Style first, Style rest) override {
        const int width = textWidth(first, text, 1) + 1 +
                          textWidth(rest, text.substr(1), static_cast<int>(text.size()) - 1);
        lines.push_back({text, width, right - left, first->fontSize(), rest->fontSize()});
        return NimbralOSXPDeviceContext::drawTextTwoStyles(left, top, right, bottom, colour, text, first, rest);
    }
    struct Line {
        std::wstring text;
        int width;
        int room;
        int firstSize;
        int restSize;
    };
    std::vector<Line> lines;
};

// Feeds chosen coefficients into the card's summary, one line for each.
class SummaryStep : public FakeQueryStep {
public:
    explicit SummaryStep(std::vector<KvCoefficientPtr> shown) : FakeQueryStep(L"KvPullToBreakStep"), m_shown(shown) {}
    CoefficientList rowCoefficients() const override { return m_shown; }
    std::vector<KvCoefficientPtr> m_shown;
};

KvCoefficientPtr Shown(const wchar_t* label, const wchar_t* value) {
    KvCoefficientPtr coefficient = ValueCoefficient(L"CoefShown", value);
    coefficient->setLabel(label);
    return coefficient;
}

} // namespace

// Every line of a card's summary fits the card's summary room whole, its first letter larger than the rest,
// from a short one at the usual sizes to long labels and values that must shrink.
TEST_F(StepsListTest, EachSummaryLineFitsItsCardWithItsFirstLetterLarger) {
    const struct {
        std::vector<KvCoefficientPtr> shown;
    } cases[] = {
        {{Shown(L"Break %", L"50.0")}},
        {{Shown(L"Break %", L"50.0"), Shown(L"Target Load", L"100.0"), Shown(L"Speed", L"60.0")}},
        {{Shown(L"Distance at Peak", L"-12345678.125"), Shown(L"Minimum Break Load", L"1000000.5")}},
    };
    for (const auto& c : cases) {
        testOf({KvTestStepPtr(new SummaryStep(c.shown))});
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 80);
        {
            // The inner block ends the device context before its surface is destroyed.
            SummaryMeasuringDC dc(surface);
            gKvTestPtr->drawCell(dc, 0, {0, 0, 600, 74});
            // Stops here on a mismatch, because lines[0] is read further down.
            ASSERT_EQ(dc.lines.size(), c.shown.size());
            for (const SummaryMeasuringDC::Line& line : dc.lines) {
                const std::string text = Vantrel::Text::ToUtf8(line.text);
                EXPECT_LE(line.width, line.room) << text;
                EXPECT_GT(line.firstSize, line.restSize) << text;
            }
            // The exact size is checked for the short single line only; the other cases may shrink
            // as long as they fit.
            if (c.shown.size() == 1) {
                EXPECT_EQ(dc.lines[0].restSize, 20) << "a short line keeps the usual size";
            }
        }
        cairo_surface_destroy(surface);
    }
}
