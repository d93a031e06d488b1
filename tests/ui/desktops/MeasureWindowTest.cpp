/*
 * Tests the readout of the vertical desktop: what it paints for load, distance and extensometer,
 * and what a touch on its squares sends to the controller. The fixture puts in a stand whose
 * inputs, load and speed are plain fields, then builds the window inside the desktop. A test sets
 * those fields, calls paint and compares the recorded lines, fills and texts. Touches work on the
 * rectangles left by the last paint, so a paint has to come before them. Selected load cell,
 * identified flag and settings read from the INI file are kept outside the window and have to be
 * reset around a test.
 */
#include "VerticalDesktopTestSupport.h"

#include "ControllerPreparation.h"
#include "GaugeLengthFromHardware.h"
#include "J4VerticalMeasureWindow.h"
#include "LimitSwitchStop.h"
#include "LoadCellCatalogue.h"
#include "MakeTestStep.h"
#include "MassChannelSetting.h"
#include "OverloadProtection.h"
#include "ZendiTextManager.h"
#include "QuorbitChannelManager.h"
#include "TtlExtensometerSetting.h"
#include "UnitLabels.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand whose newest sample the test sets.
class ReadoutStand : public Hardware {
public:
    std::int32_t ioWord() override { return m_io; }
    double rawLoad() override { return m_load; }
    double velocity() override { return m_velocity; }
    // A set bit means a clear switch, so 0x300 is the state with neither limit reached. With 0x100
    // cleared the upper limit is hit, with 0x200 cleared the lower one.
    std::int32_t m_io = 0x300;
    double m_load = 0.0;
    double m_velocity = 0.0;
};

// Gives the colour as "255,0,0". The recorded strings put it first, followed by a space, so a test
// can select by colour or by place.
std::string Colour(NimbralOSColor colour) {
    return std::to_string(colour.m_red) + "," + std::to_string(colour.m_green) + "," +
           std::to_string(colour.m_blue);
}

std::string Rect(int left, int top, int right, int bottom) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

// Records lines, fills and texts; a text is 10 pixels a character wide.
class ReadoutContext : public NimbralOSDeviceContext {
public:
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        m_lines.push_back(Colour(colour) + " " + Rect(x1, y1, x2, y2));
    }
    void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        m_fills.push_back(Colour(colour) + " " + Rect(left, top, right, bottom));
    }
    // Centred texts keep their colour, since the tags and the limit warning are told apart by it.
    void drawTextCentred(int, int, int, int, NimbralOSColor colour, const std::wstring& text,
                         Style) override {
        m_texts.push_back(Colour(colour) + " " + Vantrel::Text::ToUtf8(text));
    }
    // Right aligned texts are the rows' values and left aligned ones their units, so the alignment
    // alone sorts them into two lists with one entry a row.
    void drawTextRight(int, int, int, int, NimbralOSColor, const std::wstring& text, Style) override {
        m_values.push_back(Vantrel::Text::ToUtf8(text));
    }
    void drawTextLeft(int, int, int, int, NimbralOSColor, const std::wstring& text, Style) override {
        m_units.push_back(Vantrel::Text::ToUtf8(text));
    }
    void drawTextWrapped(int, int, int, int, NimbralOSColor, const std::wstring& text, Style, bool) override {
        m_wrapped.push_back(text);
    }
    int textWidth(Style, const std::wstring& text, int count) override {
        // The count is capped at the length of the text, so asking for more characters than there
        // are does not widen it.
        return 10 * std::min(count, static_cast<int>(text.size()));
    }
    // The lines in one colour.
    std::vector<std::string> lines(NimbralOSColor colour) const {
        std::vector<std::string> chosen;
        for (const std::string& line : m_lines)
            if (line.starts_with(Colour(colour) + " "))
                chosen.push_back(line.substr(Colour(colour).size() + 1));
        return chosen;
    }
    bool hasText(const std::string& text) const {
        return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
    }
    std::vector<std::string> m_lines;
    std::vector<std::string> m_fills;
    std::vector<std::string> m_texts;
    // The rows' values and units, row by row.
    std::vector<std::string> m_values;
    std::vector<std::string> m_units;
    std::vector<std::wstring> m_wrapped;
};

constexpr NimbralOSColor kTagGrey{192, 192, 192};
using NimbralOSColors::kRed;
// A 600-pixel readout: scale 1, value size 80, rows at 10, 105 and 200, squares from x 50 to 130.
constexpr int kWidth = 600;
// The tops of the squares. Expected places in the tests below are these plus a fixed offset.
constexpr int kRowY[] = {10, 105, 200};

// The tests drive the window through this fixture. The setup replaces the stand of the base
// fixture, and the teardown puts back the flag and the cell choice, which live outside the window.
class MeasureWindowTest : public VerticalDesktopFixture {
protected:
    void SetUp() override {
        VerticalDesktopFixture::SetUp();
        // Has to come after the base setup, which provides the hardware manager and the desktop
        // used below.
        m_hardware->setHardware(SmartCountedPtr<Hardware>(m_readoutStand));
        m_coordinator.setMode(ZendalDataGuid(Coordinator::kModeNormal));
        // Without this, a cell chosen by an earlier test would decide the length and colour of the
        // load bar.
        ForgetSelectedLoadCellCapacity();
        // An unidentified cell paints a full red bar whatever the load, which would hide what most
        // tests look at.
        SetLoadCellIdentifiedFlag(true);
        m_window = SmartCountedPtr<J4VerticalMeasureWindow>(
            new J4VerticalMeasureWindow(0, 0, kWidth, 400, L"MeasureWindow"));
        m_desktop->addChild(m_window);
        m_window->build();
    }
    void TearDown() override {
        SetLoadCellIdentifiedFlag(false);
        ForgetSelectedLoadCellCapacity();
        // Lets go of the window before the base fixture takes down the desktop that also holds it.
        m_window.reset();
        VerticalDesktopFixture::TearDown();
    }
    // The current test runs at its only step.
    void runStep(const std::wstring& type, const std::vector<StepSetting>& settings = {}) {
        const KvTestStepPtr step = MakeTestStep(type, 1, settings);
        // Set by hand because no controller runs here that would start the step.
        step->m_started = true;
        // Replaces the whole list, so index 0 is the right step even when a test calls this twice.
        gKvTestPtr->steps() = {step};
        gKvTestPtr->setRunStepIndex(0);
        gKvTestPtr->setRunning(true);
    }
    ReadoutContext& paint() {
        // A new context for each paint keeps one paint's records apart from the next. The returned
        // reference is good until the next call, which releases the old context.
        m_dc = SmartCountedPtr<ReadoutContext>(new ReadoutContext);
        m_window->drawReadout(*m_dc);
        return *m_dc;
    }
    // No close flag is passed, so the window has to accept a null pointer there.
    void input(int kind, int x, int y) { m_window->handleInput(ZendalLayoutEvent(kind, x, y), nullptr); }
    std::vector<std::int32_t> sentCodes() const {
        std::vector<std::int32_t> codes;
        for (const auto& command : m_controller.sent())
            codes.push_back(command.m_code);
        return codes;
    }

    // The same object is given to the hardware manager, so a field changed here is what the next
    // paint reads.
    SmartCountedPtr<ReadoutStand> m_readoutStand{new ReadoutStand};
    SmartCountedPtr<J4VerticalMeasureWindow> m_window;
    SmartCountedPtr<ReadoutContext> m_dc;
};

// ---- Target tags and the limit warning ----

struct TagCase {
    const char* name;
    // The type and the one setting given to runStep; the key has to be the target that this type
    // of step reads.
    const wchar_t* step;
    const wchar_t* key;
    const wchar_t* target;
    int line;    // y of the bracket's line
    int tickEnd; // where its end ticks stop
};

void PrintTo(const TagCase& tag, std::ostream* out) {
    *out << tag.name;
}

class TargetTagTest : public MeasureWindowTest, public testing::WithParamInterface<TagCase> {};

// A positive target hangs its ticks down from the line above its row; a negative one sits the
// bracket a value height lower, with no ticks.
TEST_P(TargetTagTest, TheBracketSitsAboveOrInsideItsRow) {
    const TagCase& c = GetParam();
    // The step has to be running, because without a running test no tag is drawn.
    runStep(c.step, {{c.key, c.target}});
    const ReadoutContext& dc = paint();
    // The order matters: first the line across, then the left tick, then the right one.
    const std::vector<std::string> lines = dc.lines(kTagGrey);
    ASSERT_EQ(lines.size(), 3u) << "a line and two ticks";
    const std::string line = lines[0];
    const std::string prefix = "145," + std::to_string(c.line) + ",";
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    // The right end depends on the width of the drawn text, so it is taken from the first line
    // instead of being fixed here. From "145,12,300,12" the part after "145,12," up to the next
    // comma is 300, and the right tick has to stand at that x.
    const std::string right = line.substr(prefix.size(), line.find(',', prefix.size()) - prefix.size());
    EXPECT_EQ(lines[1], "145," + std::to_string(c.line) + ",145," + std::to_string(c.tickEnd));
    EXPECT_EQ(lines[2], right + "," + std::to_string(c.line) + "," + right + "," + std::to_string(c.tickEnd));
    EXPECT_TRUE(dc.lines(kRed).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTagTest,
    testing::Values(TagCase{"Load", L"KvPullToLoadStep", L"CoefTargetLoad", L"100", 12, 24},
                    TagCase{"NegativeLoad", L"KvPullToLoadStep", L"CoefTargetLoad", L"-100", 92, 80},
                    TagCase{"Distance", L"KvPullToDistanceStep", L"CoefTargetDistance", L"25", 107, 119}),
    [](const auto& info) { return std::string(info.param.name); });

// A step whose targets are a name and blanks, as a target that is not a number reaches the readout.
class NamedTargetStep : public KvTestStep {
public:
    std::wstring targetLoadText() const override { return L"Peak"; }
    std::wstring targetDistanceText() const override { return L"  "; }
};

TEST_F(MeasureWindowTest, ATargetThatIsNoNumberDrawsNoTag) {
    // Does by hand what runStep does, since that takes the name of a step type and not a step of
    // the test's own.
    const KvTestStepPtr step = MakeCounted<NamedTargetStep>();
    step->m_started = true;
    gKvTestPtr->steps() = {step};
    gKvTestPtr->setRunStepIndex(0);
    gKvTestPtr->setRunning(true);
    const ReadoutContext& dc = paint();
    EXPECT_TRUE(dc.lines(kTagGrey).empty());
    // Grey texts are counted as well as lines, because the tag's label must be missing along with
    // its bracket.
    EXPECT_EQ(std::count_if(dc.m_texts.begin(), dc.m_texts.end(),
                            [](const std::string& text) { return text.starts_with("192,192,192 "); }),
              0);
}

// The test chose an extensometer, but the one on the stand reports no gauge length: its row shows the
// distance, as with no gauge length in the test, rather than a strain divided by zero.
TEST_F(MeasureWindowTest, AnExtensometerWithoutAGaugeLengthShowsTheDistance) {
    gKvTestPtr->steps() = {MakeTestStep(
        L"KvSampleStep", 1, {{L"CoefExtensometer", L"ExtensometerAny"}, {L"CoefShapeGaugeLength", L"50"}})};
    // Gives the extensometer channel a value other than zero. Dividing it by a gauge length of 0
    // would give infinity, which the check on the digits below would catch.
    QuorbitChannelManager::instance()
        .channelAt(2)
        ->atKey(ZendalDataGuid(L"ChannelValue"))
        ->fromWideString(L"0.5");
    // Makes sure of the case meant: 50 in the sample step, but 0 from the stand.
    ASSERT_EQ(ExtensometerGaugeLengthFromHardware(1), 0.0) << "a board that measured no gauge length";
    const ReadoutContext& dc = paint();
    ASSERT_EQ(dc.m_units.size(), 3u);
    EXPECT_EQ(dc.m_units[2], dc.m_units[1]) << "the distance unit, not %";
    ASSERT_EQ(dc.m_values.size(), 3u);
    // Letters are what a result such as inf or nan would bring into the text, so digits,
    // separators and the sign are all that may appear.
    EXPECT_EQ(dc.m_values[2].find_first_not_of("0123456789.,-"), std::string::npos) << dc.m_values[2];
}

TEST_F(MeasureWindowTest, NoTagsWithoutARunningTest) {
    // The step has a valid target, so the missing running state is the one reason for drawing no
    // tag.
    gKvTestPtr->steps() = {MakeTestStep(L"KvPullToLoadStep", 1, {{L"CoefTargetLoad", L"100"}})};
    EXPECT_TRUE(paint().lines(kTagGrey).empty());
}

struct LimitCase {
    const char* name;
    std::int32_t io;
    // Top edge of the warning; its line is drawn 12 pixels below this.
    int top;
    int tickEnd;
};

void PrintTo(const LimitCase& limit, std::ostream* out) {
    *out << limit.name;
}

class LimitWarningTest : public MeasureWindowTest, public testing::WithParamInterface<LimitCase> {};

// The warning is drawn and nothing else: the stop is the frame's.
TEST_P(LimitWarningTest, TheRedBracketMarksTheSwitchAndThePaintPostsNothing) {
    const LimitCase& c = GetParam();
    runStep(L"KvPullToLoadStep", {{L"CoefTargetLoad", L"100"}});
    m_readoutStand->m_io = c.io;
    // Taken after the step was started, so messages from the setup do not count as posted by the
    // paint.
    const std::size_t mark = postMark();
    const ReadoutContext& dc = paint();
    EXPECT_TRUE(postedSince(mark).empty());
    const int line = c.top + 12;
    const std::vector<std::string> lines = dc.lines(kRed);
    // Three red lines also in the case with both inputs at zero: one bracket is drawn, not two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("145," + std::to_string(line) + ",")) << lines[0];
    EXPECT_EQ(lines[1], "145," + std::to_string(line) + ",145," + std::to_string(c.tickEnd));
    EXPECT_TRUE(dc.hasText("255,0,0 " + Vantrel::Text::ToUtf8(PhraseTextOf(L"AtLimit"))));
    EXPECT_TRUE(dc.lines(kTagGrey).empty()) << "no target tags at a limit";
}

// Upper has its line at 95 + 12 = 107 with ticks down to 119. Lower has it at 175 + 12 = 187 with
// ticks up to 175. With both inputs at zero the upper place wins.
INSTANTIATE_TEST_SUITE_P(Inputs, LimitWarningTest,
                         testing::Values(LimitCase{"Upper", 0x200, 95, 119},
                                         LimitCase{"Lower", 0x100, 175, 175},
                                         LimitCase{"Both", 0x000, 95, 119}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The frame's stop at a limit switch ----

TEST_F(MeasureWindowTest, ALimitInputAtZeroStopsTheRunEveryFrameUntilItHasStopped) {
    m_readoutStand->m_io = 0x100;
    // Calls the check once for each frame and counts the stops posted since then. The text is
    // compared too, so a stop posted for another reason is not counted.
    const auto stops = [&](int frames) {
        const std::size_t mark = postMark();
        for (int frame = 0; frame < frames; ++frame)
            PostStopOnLimitSwitch();
        int count = 0;
        for (std::size_t index = mark; index < m_product.messages().size(); ++index) {
            const ZendalMessage& message = *m_product.messages()[index];
            if (message.id().text() == L"StopTest" && message.text(0) == L"Limit switch hit during Test")
                ++count;
        }
        return count;
    };
    EXPECT_EQ(stops(2), 0) << "no test";
    runStep(L"KvPullToLoadStep");
    // Nothing handles the queue in between, so the test stays running and every frame posts again:
    // three frames, three stops.
    EXPECT_EQ(stops(3), 3);
    // Takes away painting and the window, to show that the stop does not depend on the readout
    // being drawn.
    send(L"PausePainting");
    m_desktop->removeAllChildren();
    EXPECT_EQ(stops(2), 2) << "painting paused and no readout";
    send(L"AllowPainting");
    m_readoutStand->m_io = 0x300;
    EXPECT_EQ(stops(2), 0) << "both switches clear";
    m_readoutStand->m_io = 0;
    // The inputs still report both limits, so it is the ended run that silences the stop.
    gKvTestPtr->setRunning(false);
    EXPECT_EQ(stops(2), 0) << "stopped";
}

// ---- The load bar ----

struct BarCase {
    const char* name;
    double load;
    const char* fill;
};

void PrintTo(const BarCase& bar, std::ostream* out) {
    *out << bar.name;
}

class LoadBarTest : public MeasureWindowTest, public testing::WithParamInterface<BarCase> {};

// Shares of a 500 N cell; the bar's centre line is at 110 and it is 100 pixels each way.
TEST_P(LoadBarTest, TheColourFollowsTheShareOfTheChosenCell) {
    const BarCase& c = GetParam();
    // Fixes the capacity at 500 N, from which the shares of the cases are worked out.
    LoadCellTableSelect(ZendalDataGuid(L"Cell500N"));
    m_readoutStand->m_load = c.load;
    const ReadoutContext& dc = paint();
    std::vector<std::string> bar;
    // The left edge of the bar is 15 and follows the space after the colour, so this picks the bar
    // out of the other fills.
    for (const std::string& fill : dc.m_fills)
        if (fill.find(" 15,") != std::string::npos)
            bar.push_back(fill);
    EXPECT_EQ(bar, std::vector<std::string>{c.fill});
}

// The bar is the share times 100 pixels, measured from 110. 325 of 500 N is 0.65, so it starts at
// 45 and is green; 330 is 0.66, starts at 44 and is yellow; 450 is 0.9, starts at 20 and is red. A
// negative load grows down from 110 to 200, and 5000 N stops at the full 100 pixels.
INSTANTIATE_TEST_SUITE_P(Shares, LoadBarTest,
                         testing::Values(BarCase{"Green", 325.0, "0,255,0 15,45,25,110"},
                                         BarCase{"Yellow", 330.0, "255,255,0 15,44,25,110"},
                                         BarCase{"Red", 450.0, "255,0,0 15,20,25,110"},
                                         BarCase{"RedBelow", -450.0, "255,0,0 15,110,25,200"},
                                         BarCase{"CappedAtTheCell", 5000.0, "255,0,0 15,10,25,110"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeasureWindowTest, WithoutAKnownCellTheBarIsRedAndTheShareUses125NewtonsUntilACellIsChosen) {
    SetLoadCellIdentifiedFlag(false);
    m_readoutStand->m_load = 10.0;
    const ReadoutContext& dc = paint();
    // A load of 10 N would give a short bar, but with an unidentified cell the whole height from 0
    // to 210 is filled.
    EXPECT_NE(std::find(dc.m_fills.begin(), dc.m_fills.end(), "255,0,0 15,0,25,210"), dc.m_fills.end());
    // With no cell chosen the share is taken of 125 N: 62.5 gives 0.5. For -250 the sign is
    // dropped and the 2.0 that results is cut to 1.0; with 500 N chosen the same load gives 0.5.
    EXPECT_DOUBLE_EQ(LoadBarShare(62.5), 0.5);
    EXPECT_DOUBLE_EQ(LoadBarShare(-250.0), 1.0);
    LoadCellTableSelect(ZendalDataGuid(L"Cell500N"));
    EXPECT_DOUBLE_EQ(LoadBarShare(-250.0), 0.5);
}

// ---- Touch ----

struct TouchStep {
    int kind;
    int x;
    int y;
};

struct TouchCase {
    const char* name;
    const wchar_t* runningStep; // none: no test runs
    std::vector<TouchStep> steps;
    // The exact codes in order, for the cases that do not abort.
    std::vector<std::int32_t> commands;
    // When set, the commands above are not compared in full; the last one sent and the posted
    // error are checked instead.
    bool aborts;
};

void PrintTo(const TouchCase& touch, std::ostream* out) {
    *out << touch.name;
}

constexpr int kDown = ZendalLayoutEvent::kLeftDown;
constexpr int kMove = ZendalLayoutEvent::kPointerMove;
constexpr int kUp = ZendalLayoutEvent::kLeftUp;

std::vector<TouchCase> TouchCases() {
    // Half the height of an 80 pixel square below its top. Together with x 90, the middle of 50 to
    // 130, this touches the centre of the square.
    const int load = kRowY[0] + 40;
    const int distance = kRowY[1] + 40;
    const int extensometer = kRowY[2] + 40;
    // A press on a row sends the stop 1004 at once, and a release on the same row adds the code
    // that zeroes it. Moving off the row first drops the press, so the release sends nothing more;
    // a release outside without a move in between sends 1004 again. During a test the load row is
    // dead, while the extensometer row aborts a moving step and sends a single stop at a prompt.
    return {
        {"PressStopsAtOnce", nullptr, {{kDown, 90, load}}, {1004}, false},
        {"ReleaseZeroesTheLoad", nullptr, {{kDown, 90, load}, {kUp, 90, load}}, {1004, 1025}, false},
        {"ReleaseZeroesTheDistance",
         nullptr,
         {{kDown, 90, distance}, {kUp, 90, distance}},
         {1004, 1026},
         false},
        {"ReleaseZeroesTheExtensometer",
         nullptr,
         {{kDown, 90, extensometer}, {kUp, 90, extensometer}},
         {1004, 1056},
         false},
        {"DragOffZeroesNothing",
         nullptr,
         {{kDown, 90, load}, {kMove, 300, load}, {kUp, 300, load}},
         {1004},
         false},
        {"ReleaseOutsideAfterAPressOnARowStops",
         nullptr,
         {{kDown, 90, load}, {kUp, 300, load}},
         {1004, 1004},
         false},
        {"OutsideDoesNothing", nullptr, {{kDown, 300, load}, {kUp, 300, load}}, {}, false},
        {"LoadRowDuringATestDoesNothing",
         L"KvPullToLoadStep",
         {{kDown, 90, load}, {kUp, 90, load}},
         {},
         false},
        {"ExtensometerRowDuringMotionAborts", L"KvPullToLoadStep", {{kDown, 90, extensometer}}, {1004}, true},
        {"ExtensometerRowAtAPromptStopsAtTheRelease",
         L"KvAskStep",
         {{kDown, 90, extensometer}, {kUp, 90, extensometer}},
         {1004},
         false},
    };
}

class MeasureTouchTest : public MeasureWindowTest, public testing::WithParamInterface<TouchCase> {};

TEST_P(MeasureTouchTest, SendsWhatTheRowAsks) {
    const TouchCase& c = GetParam();
    if (c.runningStep)
        runStep(c.runningStep);
    // The squares do not exist for touches until a paint has laid them out.
    paint();
    // Taken after the paint and before the first touch, so the error searched for below can only
    // come from the touches.
    const std::size_t mark = postMark();
    for (const TouchStep& step : c.steps)
        input(step.kind, step.x, step.y);
    if (c.aborts) {
        // The stop's own commands come first; the motion stop is the last.
        ASSERT_FALSE(sentCodes().empty());
        EXPECT_EQ(sentCodes().back(), 1004);
        EXPECT_FALSE(gKvTestPtr->isRunning());
        // The posted text carries the phrase in its first field, and the four commas stand for the
        // empty fields after it.
        const std::vector<std::wstring> posted = postedSinceMark(mark);
        EXPECT_NE(std::find(posted.begin(), posted.end(),
                            L"PermanentError(" + PhraseTextOf(L"UserStoppedTest") + L",,,,)"),
                  posted.end());
    } else {
        EXPECT_EQ(sentCodes(), c.commands);
    }
    if (c.runningStep && !c.aborts) {
        EXPECT_TRUE(gKvTestPtr->isRunning());
    }
    // After a release no row may stay pressed, wherever it happened, or the next touch would start
    // from an old one.
    if (c.steps.back().kind == kUp) {
        EXPECT_EQ(m_window->pressedRow(), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MeasureTouchTest, testing::ValuesIn(TouchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Rows, the speed line and the blinking bar ----

// A stand configured in the INI file: with the mass channel a fourth row that only stops, with the TTL
// extensometer the third row zeroes extensometer 2.
TEST_F(MeasureWindowTest, TheStandsSettingsChangeTheRowsAndWhatTheirReleasesSend) {
    // The mass row has nothing to zero, so press and release both send 1004. The TTL extensometer
    // keeps three rows, but its release sends 1059 where the ordinary one sends 1056.
    const struct {
        const char* name;
        const char* ini;
        std::size_t rows;
        int row;
        std::vector<std::int32_t> commands;
    } cases[] = {
        {"mass channel", "[MassChannel]\nEnabled=1\n", 4, 3, {1004, 1004}},
        {"TTL extensometer", "[Hardware]\nTTLExtEnable=1\n", 3, 2, {1004, 1059}},
    };
    for (const auto& c : cases) {
        writeDataFile("Settings/Vantrel.ini", c.ini);
        // Both settings are remembered once read, so they are forgotten after the file is written;
        // otherwise the paint would still use the old values.
        ForgetMassChannelSetting();
        ForgetTtlExtensometerSetting();
        // Drops the commands of the previous case, as the codes are compared as a whole list.
        m_controller.clearSent();
        const ReadoutContext& dc = paint();
        ASSERT_EQ(m_window->hitRectangles().size(), c.rows) << c.name;
        // Taken from the painted rectangles, because a fourth row need not leave the others at
        // their usual heights.
        const int y = m_window->hitRectangles()[static_cast<std::size_t>(c.row)].m_y + 40;
        input(kDown, 90, y);
        input(kUp, 90, y);
        EXPECT_EQ(sentCodes(), c.commands) << c.name;
        if (c.rows == 4) {
            EXPECT_EQ(std::count_if(dc.m_texts.begin(), dc.m_texts.end(),
                                    [](const std::string& text) { return text.ends_with(" M"); }),
                      1)
                << "the mass row's label";
            ASSERT_EQ(dc.m_units.size(), 4u);
            EXPECT_EQ(dc.m_units[3], dc.m_units[2]) << "the fourth row shows the mass unit";
        }
    }
    // Forgotten again so that the values read from this test's file do not stay in force for later
    // ones.
    ForgetMassChannelSetting();
    ForgetTtlExtensometerSetting();
}

// A load whose fifth would show as zeros shows as 0; one whose fifth shows does not.
TEST_F(MeasureWindowTest, ALoadWhoseFifthShowsAsZerosShowsAsZero) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const std::wstring zero = formats.formatLoad(0.0, {}, -1, false);
    // The format's resolution: the least power of ten that shows.
    double resolution = 1.0;
    // Goes down by tens until a further step would show as zero. If the format shows three
    // decimals, 0.001 still shows and 0.0001 does not, so the loop ends at 0.001.
    while (formats.formatLoad(resolution / 10, {}, -1, false) != zero)
        resolution /= 10;
    // The loop does not test its starting value, so a format that shows 1 as zero is caught here.
    ASSERT_NE(formats.formatLoad(resolution, {}, -1, false), zero);
    // Writes straight to the load channel as text, past the stand, so the readout gets the exact
    // value.
    const auto load = [](double value) {
        QuorbitChannelManager::instance()
            .channelAt(0)
            ->atKey(ZendalDataGuid(L"ChannelValue"))
            ->fromWideString(std::to_wstring(value));
    };
    // A fifth of two steps is 0.4 of a step and shows as zeros, so the row shows 0 although the
    // reading itself would be visible. A fifth of five steps is one whole step, so that load is
    // shown as it is.
    ASSERT_NE(formats.formatLoad(2 * resolution, {}, -1, false), zero) << "the reading itself shows";
    load(2 * resolution);
    EXPECT_EQ(paint().m_values.at(0), Vantrel::Text::ToUtf8(zero));
    load(5 * resolution);
    EXPECT_EQ(paint().m_values.at(0),
              Vantrel::Text::ToUtf8(formats.formatLoad(5 * resolution, {}, -1, false)));
}

// Idle, the stand's speed from 0.2 on; during a test the step's commanded speed, and none at a step
// without a speed.
TEST_F(MeasureWindowTest, TheSpeedLineShowsTheStandsOrTheStepsSpeed) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const auto speedLine = [&] {
        // A copy, because the next paint releases the context the texts belong to.
        const std::vector<std::wstring> wrapped = paint().m_wrapped;
        EXPECT_LE(wrapped.size(), 1u);
        return wrapped.empty() ? std::wstring() : wrapped.front();
    };
    // The speed's unit: distance per time.
    constexpr std::int32_t kRateKind = 16;
    const auto shows = [&](double speed) {
        return PhraseTextOf(L"DroSpeed") + L" " + formats.formatRate(speed) + L" " + UnitLabelForKind(kRateKind);
    };
    // Just under the limit of 0.2. The next value, -5.0, shows that the limit looks at the size of
    // the speed, while the sign is kept in the text.
    m_readoutStand->m_velocity = 0.19;
    EXPECT_EQ(speedLine(), L"");
    m_readoutStand->m_velocity = -5.0;
    EXPECT_EQ(speedLine(), shows(-5.0));
    // The stand still reports -5, so the 120 shown has to come from the step.
    runStep(L"KvPullToDistanceStep", {{L"CoefTargetDistance", L"10"}, {L"CoefSpeed", L"120"}});
    EXPECT_EQ(speedLine(), shows(120.0));
    // A running step without a speed gives no line at all; it does not fall back to the stand's
    // speed.
    runStep(L"KvAskStep");
    EXPECT_EQ(speedLine(), L"");
}

// With the protection off, a bar at 90 % or more is white from the half second on and red again once
// the timer restarted after a second; its outline is two red lines.
TEST_F(MeasureWindowTest, WithTheProtectionOffAFullBarBlinks) {
    // A clock the test moves by hand, so the blinking can be checked without waiting.
    const SmartCountedPtr<ClockOSMain> clock(new ClockOSMain);
    const OSMainAccess::Scoped useClock(clock);
    LoadCellTableSelect(ZendalDataGuid(L"Cell500N"));
    m_readoutStand->m_load = 450.0;
    DisableOverloadProtection();
    const auto barAt = [&](std::uint32_t ms) {
        // Times are counted from 1000, so the clock does not start at zero.
        clock->m_now = 1000 + ms;
        const ReadoutContext& dc = paint();
        std::string bar;
        // Keeps the colour alone, which is the part before the first space; the last fill at that
        // left edge counts, as it covers those before it.
        for (const std::string& fill : dc.m_fills)
            if (fill.find(" 15,") != std::string::npos)
                bar = fill.substr(0, fill.find(' '));
        return bar;
    };
    // The order of these calls matters, since a paint can restart the timer. At 1100 more than a
    // second has passed, so that paint is still white and then restarts; at 1200 just 100 ms of
    // the new period are over and the bar is red.
    EXPECT_EQ(barAt(100), "255,0,0");
    EXPECT_EQ(barAt(600), "255,255,255");
    EXPECT_EQ(barAt(1100), "255,255,255") << "the restart comes after this paint";
    EXPECT_EQ(barAt(1200), "255,0,0");
    // Two lines down the sides at x 15 and 25, and the centre line at 110.
    EXPECT_EQ(paint().lines(kRed),
              (std::vector<std::string>{"15,10,15,210", "25,10,25,210", "15,110,25,110"}));
    // 400 of 500 N is 0.8, so the bar is yellow. At 1800 the timer is 700 ms past its restart, in
    // the half where a blinking bar would be white.
    m_readoutStand->m_load = 400.0;
    EXPECT_EQ(barAt(1800), "255,255,0") << "below 90 % it does not blink";
}

TEST_F(MeasureWindowTest, TheHitRectanglesAreTheSquaresOfTheLastPaint) {
    // Building the window is not enough: a touch before the first paint finds no row.
    EXPECT_TRUE(m_window->hitRectangles().empty()) << "touchable only once drawn";
    paint();
    ASSERT_EQ(m_window->hitRectangles().size(), 3u);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(m_window->hitRectangles()[row], Vantrel::Geometry::Rectangle2(50, kRowY[row], 80, 80));
}

} // namespace
