/*
 * Presses the height mode popup at chosen points and checks the commands sent to the controller,
 * the state of the shared retract sequence and the posted popup removals. The fixture puts its own
 * clock, sequence, stand and layout host in place, so time passes only when a test runs frames and
 * the crosshead moves only when a test moves it. Opening a popup sets the commands of its build
 * apart, which leaves the sink empty for what the press sends. A cancel or a return move starts
 * the sequence, and the frames that follow bring it to its end.
 */
#include "FormHeightMode.h"
#include "HeightModeRetract.h"
#include "KvTest.h"
#include "LayoutHost.h"
#include "MakeTestStep.h"
#include "NimbralOSXPDeviceContext.h"
#include "WindowsTestSupport.h"
#include "ZendalData.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using Sent = ControllerCommandSink::SentCommand;

// A stand whose crosshead stands where the test puts it.
class PlacedStand : public Hardware {
public:
    double rawPosition() override { return m_position; }
    double m_position = 0.0;
};

class HeightModeTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // Made here and not as a plain member, so that it comes after the base set-up. The fixture
        // keeps its own pointer to the stand, through which the tests move the crosshead.
        m_placed.emplace(SmartCountedPtr<Hardware>(m_stand));
        m_usePlaced.emplace(&*m_placed);
        // The moves take their load from this cell: a fraction of 0.1 gives 25.
        m_loads.firstRecord("LoadsSettings")->setFieldText(L"CurLoadCell", L"Cell250N");
        // Drops what the set-up sent, so that the first popup's build is recorded alone.
        m_controller.clearSent();
    }
    void TearDown() override {
        // The override goes before the manager it points to, and both before the base is torn
        // down.
        m_usePlaced.reset();
        m_placed.reset();
        WindowsFixture::TearDown();
    }
    // The popup as the desktop opens it, built; the commands of the build are kept apart.
    SmartCountedPtr<FormHeightMode> open() {
        const SmartCountedPtr<FormHeightMode> popup(new FormHeightMode(0, 0, 500, 400, 20, L"EstablishTableDatum",
                                                                       L"MoveUp", L"MoveDown", L"XXX"));
        popup->build();
        m_built = m_controller.sent();
        m_controller.clearSent();
        return popup;
    }
    static bool press(FormHeightMode& popup, int x, int y) {
        // The popup writes its close request here; the tests look only at whether the press was
        // taken.
        int close = 0;
        return popup.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, x, y), &close);
    }
    // Frames of the fake clock, ten a second.
    void runFor(double seconds) {
        // Adding a half rounds to the nearest frame, so a product just below a whole number loses
        // none: 1.5 seconds are 15 frames, 0.1 is one.
        for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame) {
            // The clock moves before the tick, so each tick sees the time of its own frame.
            m_clock->m_now += 100;
            HeightModeRetractTick();
        }
    }
    // The popup painted on white; the red, green and blue of each point.
    static std::vector<std::uint32_t> paintedAt(FormHeightMode& popup, const std::vector<std::pair<int, int>>& points) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, popup.width(), popup.height());
        {
            // The inner block drops this hold on the context before the surface is flushed, read
            // and destroyed.
            const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
            dc->fillRect(0, 0, popup.width(), popup.height(), {255, 255, 255, 0, false});
            popup.paint(dc);
        }
        // Cairo asks for a flush before the pixels are read directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The stride is in bytes and may exceed four times the width, so the row is found on the
        // byte pointer before the cast to 32-bit points. The mask drops the top byte, which this
        // format leaves undefined.
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<std::uint32_t> colours;
        for (const auto& [x, y] : points)
            colours.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        cairo_surface_destroy(surface);
        return colours;
    }
    // Counts from the first post on, so the result adds up over a test and never starts again at
    // zero.
    std::size_t removals() const {
        const std::vector<std::wstring> ids = postedSince(0);
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), L"RemovePopups"));
    }

    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
    HeightModeRetract m_sequence;
    // Declared after the sequence and therefore destroyed before it; the override never outlives
    // its target.
    ZendalInstanceSeam<HeightModeRetract>::Scoped m_useSequence{&m_sequence};
    SmartCountedPtr<PlacedStand> m_stand{new PlacedStand};
    std::optional<HardwareManager> m_placed;
    std::optional<ZendalInstanceSeam<HardwareManager>::Scoped> m_usePlaced;
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
    std::vector<Sent> m_built;
};

TEST_F(HeightModeTest, BuildingTurnsCompensationOffAndTakesTheTestsFixtureLength) {
    m_formats->currentNotation()->setFieldText(L"CurrentHeightMode", L"DistanceModeButton");
    // The popup is not kept: the results are read from the recorded commands, the notation and the
    // sequence, which outlive it.
    open();
    EXPECT_EQ(m_built, (std::vector<Sent>{Sent{1049, 0, 0, 0}}));
    EXPECT_TRUE(DisplayFormatManager::isHeightModeButton());
    EXPECT_EQ(m_sequence.fixtureLength()->toWideString(), L"0.0");

    m_sequence.fixtureLength()->fromWideString(L"7.5");
    open();
    EXPECT_EQ(m_sequence.fixtureLength()->toWideString(), L"7.5") << "without a test the typed value stays";

    gKvTestPtr = KvTestPtr(new KvTest);
    // The step's 42.25 replaces the typed 7.5 at the next build.
    gKvTestPtr->steps() = {MakeTestStep(L"KvPreTestStep", 1, {{L"CoefDatumFixtureLength", L"42.25"}})};
    open();
    EXPECT_EQ(m_sequence.fixtureLength()->toWideString(), L"42.25");

    gKvTestPtr->steps().clear();
    EXPECT_THROW(open(), BaseException) << "a current test without steps";
}

struct PressCase {
    const char* name;
    int x;
    int y;
    // Text for the settings file; when empty, no file is written and the defaults apply.
    const char* ini;
    // What the input handler returns. It is false for the cancel band although that press sends
    // commands.
    bool taken;
    // A move carries load, velocity and fixture length. Fractions of 0.1 and 0.5 give 0.1 * 250 =
    // 25 and 0.5 * 1524 = 762. The default 0.5 and 30.48 correspond to fractions of 0.002 and
    // 0.02. Moving down negates the velocity and leaves the load positive.
    std::vector<Sent> commands;
    HeightModeRetract::State state;
};

void PrintTo(const PressCase& press, std::ostream* out) {
    *out << press.name;
}

// A 250 N cell, MaxVelocity 1524 and a fixture length of 12.5.
const PressCase kPresses[] = {
    {"LeftButtonMovesUp", 100, 300, "", true,
     {{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1044, 0.5f, 30.48f, 12.5f}, {1022, 0, 0, 0}}, HeightModeRetract::kIdle},
    {"RightButtonMovesDown", 400, 300, "", true,
     {{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1045, 0.5f, -30.48f, 12.5f}, {1022, 0, 0, 0}}, HeightModeRetract::kIdle},
    {"TheMiddleLineBelongsToTheLeftButton", 250, 248, "", true,
     {{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1044, 0.5f, 30.48f, 12.5f}, {1022, 0, 0, 0}}, HeightModeRetract::kIdle},
    {"FractionsOutsideZeroToOneTakeTheirDefaults", 100, 300, "[Datum]\nLoadFraction=5\nVelocityFraction=-1\n", true,
     {{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1044, 0.5f, 30.48f, 12.5f}, {1022, 0, 0, 0}}, HeightModeRetract::kIdle},
    {"FractionsWithinRangeAreUsed", 100, 300, "[Datum]\nLoadFraction=0.1\nVelocityFraction=0.5\n", true,
     {{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1044, 25.0f, 762.0f, 12.5f}, {1022, 0, 0, 0}}, HeightModeRetract::kIdle},
    {"TheCancelBandStops", 100, 360, "", false, {{1021, 0, 0, 0}, {1004, 0, 0, 0}, {1049, 0, 0, 0}, {1022, 0, 0, 0}},
     HeightModeRetract::kRetractRequested},
    {"ThePromptAreaSendsNothing", 250, 100, "", true, {}, HeightModeRetract::kIdle},
};

class HeightModePressTest : public HeightModeTest, public testing::WithParamInterface<PressCase> {};

TEST_P(HeightModePressTest, APressSendsItsCommandGroup) {
    const PressCase& pressed = GetParam();
    if (*pressed.ini)
        writeDataFile("Settings/Vantrel.ini", pressed.ini);
    // Typed before the popup opens: without a current test the build keeps it, and the moves send
    // it as their last number.
    m_sequence.fixtureLength()->fromWideString(L"12.5");
    const SmartCountedPtr<FormHeightMode> popup = open();
    // This position appears in none of the expected commands; a press does not send where the
    // crosshead stands.
    m_stand->m_position = 3.5;
    EXPECT_EQ(press(*popup, pressed.x, pressed.y), pressed.taken);
    EXPECT_EQ(m_controller.sent(), pressed.commands);
    EXPECT_EQ(m_sequence.state(), pressed.state);
    // One sound for a press that sends a group, none for a press on the prompt area.
    EXPECT_EQ(m_product.m_pressSounds, pressed.commands.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, HeightModePressTest, testing::ValuesIn(kPresses),
                         [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(HeightModeTest, ACancelClosesThePopupsAfterTheDelayAndDisablesTheButtons) {
    writeDataFile("Settings/Vantrel.ini", "[Datum]\nHeightModeRetractDelay=1.5\n");
    const SmartCountedPtr<FormHeightMode> popup = open();
    press(*popup, 100, 360);
    m_controller.clearSent();
    // The press still counts as taken, though it sends nothing.
    EXPECT_TRUE(press(*popup, 100, 300));
    EXPECT_TRUE(m_controller.sent().empty()) << "no move while the stop is under way";

    // After 15 frames nothing is posted yet; the sixteenth brings the removal. Reaching the delay
    // exactly is not enough.
    runFor(1.5);
    EXPECT_EQ(removals(), 0u);
    runFor(0.1);
    EXPECT_EQ(removals(), 1u);
    // The closing group is the cancel's group without 1004.
    EXPECT_EQ(m_controller.sent(), (std::vector<Sent>{{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1022, 0, 0, 0}}));
    EXPECT_EQ(m_sequence.state(), HeightModeRetract::kDone);
    runFor(5);
    EXPECT_EQ(removals(), 1u) << "once";

    open();
    EXPECT_EQ(m_sequence.state(), HeightModeRetract::kIdle) << "a new popup starts idle";
}

TEST_F(HeightModeTest, TheButtonsAreDrawnOnlyWhileIdle) {
    const SmartCountedPtr<FormHeightMode> popup = open();
    // The edit box draws without its caret and editing colours.
    popup->clearFocusInTree();
    // Beside the texts: the prompt area, the left and the right button.
    const std::vector<std::pair<int, int>> points = {{4, 150}, {20, 260}, {480, 260}};
    // Differs from the white ground, so a point the popup leaves unpainted would read 0xFFFFFF and
    // fail.
    constexpr std::uint32_t kGrey = 0xE0E0E0;
    EXPECT_EQ(paintedAt(*popup, points), (std::vector<std::uint32_t>{kGrey, kGrey, kGrey}));
    press(*popup, 100, 360);
    // The same popup is painted again, so only the cancel can account for the change. The button
    // points may take any colour but the grey.
    const std::vector<std::uint32_t> cancelled = paintedAt(*popup, points);
    EXPECT_EQ(cancelled[0], kGrey);
    EXPECT_NE(cancelled[1], kGrey);
    EXPECT_NE(cancelled[2], kGrey);
}

TEST_F(HeightModeTest, TheReturnMoveGoesBackToWhereTheMoveBegan) {
    m_formats->currentNotation()->setFieldText(L"CurrentHeightMode", L"HeightModeButton");
    gKvTestPtr = KvTestPtr(new KvTest);
    // The step has no fixture length, and the return move expected below carries 0 in that place.
    gKvTestPtr->steps() = {MakeTestStep(L"KvPreTestStep", 1, {})};
    ASSERT_TRUE(gKvTestPtr->isHeightMode());
    const SmartCountedPtr<FormHeightMode> popup = open();
    m_stand->m_position = -4.25;
    press(*popup, 400, 300);
    // Moved away after the press, so that a target of -4.25 can only be the remembered start and
    // not the present position.
    m_stand->m_position = 20.0;
    m_controller.clearSent();

    RetractToStartOfHeightMode();
    // The return goes at the full 1524, where a press by default moves at 30.48.
    EXPECT_EQ(m_controller.sent(),
              (std::vector<Sent>{{1021, 0, 0, 0}, {1049, 0, 0, 0}, {1011, -4.25f, 1524.0f, 0}, {1022, 0, 0, 0}}));
    EXPECT_TRUE(gKvTestPtr->heightModeRetract());
    EXPECT_EQ(m_sequence.state(), HeightModeRetract::kRetractRequested);
    // 21 frames, one more than the two seconds hold.
    runFor(2.1);
    EXPECT_EQ(removals(), 1u) << "the default delay of two seconds";
}

} // namespace
