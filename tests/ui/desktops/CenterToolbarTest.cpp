/*
 * Drives the centre toolbar through the states of the current test and compares the buttons it
 * builds, then checks the pause services behind those buttons and the export progress gauge. The
 * toolbar's input is shared state: the current test in gKvTestPtr, the extensometer pause flag,
 * the by-step hold and the coordinator's view. A case therefore sets the state first and calls
 * build() afterwards. A toolbar that already has buttons must drop them before it is built again.
 * Results are read back from the child windows, the posted messages, the commands sent to the
 * controller and the debug log.
 */
#include "VerticalDesktopTestSupport.h"

#include "ApplicationRunWorkers.h"
#include "BaseException.h"
#include "Coordinator.h"
#include "DisplayFormatManager.h"
#include "FormBigCenterPanel.h"
#include "J4VerticalCenterToolbar.h"
#include "NarrowText.h"
#include "NimbralOSDeviceContext.h"
#include "TestControlCommands.h"
#include "TestManager.h"
#include "ZendalLayoutButton.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One state of the current test and the toolbar expected for it.
struct ButtonCase {
    const char* name;
    // Runs after SetUp() and before build(), on the current test. It may also change the shared
    // pause state, which takes no argument.
    std::function<void(KvTest&)> state;
    // Each button as "id x,y wxh" in the order added; dividers as "|x".
    std::vector<std::string> buttons;
};

// Found by GoogleTest through the argument's type, so a failure prints the case name and not the
// raw bytes of the struct.
void PrintTo(const ButtonCase& buttons, std::ostream* out) {
    *out << buttons.name;
}

// Turns the toolbar's children into short strings that can be compared as one list, which checks
// order, place and size together.
std::vector<std::string> Buttons(const ZendalLayoutWindow& toolbar) {
    std::vector<std::string> found;
    for (const auto& child : toolbar.children()) {
        // A child marked for removal may still be in the list until a frame passes, so it does not
        // count as present.
        if (child->isMarkedForRemoval())
            continue;
        // Anything that is not a button is taken for a divider, and its x alone is reported.
        const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get());
        if (!button) {
            found.push_back("|" + std::to_string(child->x()));
            continue;
        }
        found.push_back(Narrow(button->eventId().text()) + " " + std::to_string(child->x()) + "," +
                        std::to_string(child->y()) + " " + std::to_string(child->width()) + "x" +
                        std::to_string(child->height()));
    }
    return found;
}

// The lists follow the order of adding, not the order on screen: ReturnHome at x 208 comes before
// the divider at 199 and before StartTest at 87. The places hold for the 288 by 70 toolbar made in
// SetUp(), so another size there means new numbers here.
const ButtonCase kButtonCases[] = {
    {"IdleWithoutHome",
     [](KvTest&) {},
     {"SetHome 10,0 70x70", "|86", "ReturnHome 208,0 70x70", "|199", "StartTest 87,0 113x70"}},
    {"Running",
     [](KvTest& test) { test.setRunning(true); },
     {"StopTest 0,0 144x70", "PauseTest 208,0 70x70"}},
    {"RunningPausedByPauseTest",
     [](KvTest& test) {
         test.setRunning(true);
         // Sets the pause flag and tells the controller. The flag is what turns PauseTest into
         // ResumeTest on a running test.
         PauseExtensometers(true);
     },
     {"StopTest 0,0 144x70", "ResumeTest 208,0 70x70"}},
    {"RunningHeldByAPauseStep",
     [](KvTest& test) {
         test.setRunning(true);
         // Marks the hold without a real pause step. It replaces both running buttons with their
         // by-step versions.
         MainScreenTestServices::instance().setTestPausedByStep();
     },
     {"ResumeTestByStep 0,0 144x70", "StopTestByStep 134,0 144x70"}},
    {"ArchiveReview", [](KvTest& test) { test.setReview(true); }, {}},
};

// Gives each test a new, still unbuilt toolbar, so the state can be arranged before the first
// build().
class CenterToolbarFixture : public VerticalDesktopFixture {
protected:
    void SetUp() override {
        VerticalDesktopFixture::SetUp();
        // Chosen after the base SetUp() because the toolbar stays empty outside the test views.
        // Without it the button table would find no children.
        m_coordinator.setView(ZendalDataGuid(L"Zodi-LEView"));
        m_toolbar = SmartCountedPtr<J4VerticalCenterToolbar>(new J4VerticalCenterToolbar(0, 0, 288, 70));
    }
    // The order is fixed: mark the old children, let a frame pass to drop them, then build.
    // Building straight away would put the new buttons beside the old ones.
    void rebuild() {
        m_toolbar->markChildrenForRemoval();
        m_toolbar->updateFrame();
        m_toolbar->build();
    }
    // Finds a live button by its event id and gives nullptr when there is none. The toolbar owns
    // the button, so the pointer must not be kept across a rebuild.
    const ZendalLayoutButton* button(const wchar_t* id) const {
        for (const auto& child : m_toolbar->children())
            if (const auto* found = dynamic_cast<const ZendalLayoutButton*>(child.get()))
                if (found->eventId().text() == id && !child->isMarkedForRemoval())
                    return found;
        return nullptr;
    }

    SmartCountedPtr<J4VerticalCenterToolbar> m_toolbar;
};

class CenterToolbarButtonsTest : public CenterToolbarFixture,
                                 public testing::WithParamInterface<ButtonCase> {};

// The table's state is put on the test that the fixture made current, then the toolbar is built
// once.
TEST_P(CenterToolbarButtonsTest, TheButtonsFollowTheStateOfTheCurrentTest) {
    GetParam().state(*gKvTestPtr);
    m_toolbar->build();
    EXPECT_EQ(Buttons(*m_toolbar), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(States, CenterToolbarButtonsTest, testing::ValuesIn(kButtonCases),
                         [](const testing::TestParamInfo<ButtonCase>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores
                             // here, which limits what a case may be called.
                             return std::string(info.param.name);
                         });

// A grey ReturnHome (red 160) means no home is set yet. The button is there in both states, so the
// colour is the sign to check.
TEST_F(CenterToolbarFixture, ReturnHomeTurnsWhiteOnceAHomeIsSetAndPauseAndResumeSwapOnARebuild) {
    m_toolbar->build();
    EXPECT_EQ(button(L"ReturnHome")->textColour().m_red, 160);
    gKvTestPtr->setHome();
    rebuild();
    EXPECT_EQ(button(L"ReturnHome")->textColour().m_red, 255);
    gKvTestPtr->setRunning(true);
    PauseExtensometers(true);
    rebuild();
    EXPECT_TRUE(button(L"ResumeTest"));
    ResumeExtensometers(true);
    // The key is arbitrary because the code 307 alone has to trigger the rebuild. No rebuild() is
    // called after the resume, so a PauseTest button can come from this event only.
    m_toolbar->handleEvent(ZendalDataGuid(L"Anything"), 307, {}, {}, {}, {}, {});
    EXPECT_TRUE(button(L"PauseTest")) << "code 307 rebuilds";
    EXPECT_FALSE(button(L"ResumeTest"));
}

// Three reasons for having no buttons, tried on one toolbar. The first two leave it empty, so no
// cleaning up is needed between the builds.
TEST_F(CenterToolbarFixture, NoButtonsOutsideTheTestViewsOrWhileTheColumnChooserIsOpenAndNoTestThrows) {
    m_coordinator.setView(ZendalDataGuid(L"Zodi-TestsView"));
    m_toolbar->build();
    EXPECT_TRUE(m_toolbar->children().empty());
    m_coordinator.setView(ZendalDataGuid(L"DataView"));
    const SmartCountedPtr<FormBigCenterPanel> panel(new FormBigCenterPanel(0, 0, 400, 300));
    // Opens the column chooser through the centre panel. The toolbar is told nothing and has to
    // find this out when it is built.
    panel->handleEvent(ZendalDataGuid(L"ShowAvailableDataViewColumns"), 300, {}, {}, {}, {}, {});
    m_toolbar->build();
    EXPECT_TRUE(m_toolbar->children().empty());
    // Closes the chooser again. With it still open, the last build could stop at the empty toolbar
    // and never reach the absent test.
    ResetCenterPanelState();
    gKvTestPtr.reset();
    EXPECT_THROW(m_toolbar->build(), BaseException);
}

// Time comes from a fake clock, so the long press needs no real waiting.
TEST_F(CenterToolbarFixture, StartTestHeldForTheLongPressWaitAsksForABatchInsteadOfStarting) {
    const SmartCountedPtr<ClockOSMain> clock(new ClockOSMain);
    OSMainAccess::Scoped useClock(clock);
    m_toolbar->build();
    // button() gives a const pointer, but the press has to change the button's state.
    auto* start = const_cast<ZendalLayoutButton*>(button(L"StartTest"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->longPressKey().text(), L"StartTestAndPromptForBatch");
    EXPECT_DOUBLE_EQ(start->longPressWait(), 1.0);
    const std::size_t mark = postMark();
    int closeFlag = 0;
    start->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 10, 10), &closeFlag);
    // The wait is 1.0 second and the clock counts milliseconds, so 1001 is just past the limit.
    clock->m_now += 1001;
    // The long press is noticed on a frame, not on the release, so the message is posted while the
    // button is still held.
    start->animate();
    // The held press gave up the capture, so the window tree offers the release to nobody.
    EXPECT_FALSE(start->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 10, 10)));
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"StartTestAndPromptForBatch"});
}

// The toolbar covers 0 to 288 by 0 to 70, edges included: the corner (288, 70) is accepted and y
// 71 is not. Once the press has the mouse captured, moves outside that area reach the toolbar and
// ask for the drag.
TEST_F(CenterToolbarFixture, DraggingBeyondTheToolbarAsksTheDesktopToDragTheReadoutHeight) {
    int closeFlag = 0;
    // Hands the event straight to the toolbar at a fixed x of 20, so just the height varies
    // between the steps.
    const auto input = [&](int kind, int y) {
        return m_toolbar->handleInput(ZendalLayoutEvent(kind, 20, y), &closeFlag);
    };
    EXPECT_FALSE(m_toolbar->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 20, -5)));
    EXPECT_FALSE(m_toolbar->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 20, 71)));
    ASSERT_TRUE(m_toolbar->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 288, 70)));
    const std::size_t mark = m_product.messages().size();
    EXPECT_TRUE(input(ZendalLayoutEvent::kLeftDown, 30));
    EXPECT_TRUE(m_toolbar->hasMouseCapture());
    EXPECT_TRUE(input(ZendalLayoutEvent::kPointerMove, 40));
    EXPECT_TRUE(postedSinceMark(mark).empty()) << "a move within the toolbar";
    // -3 is above the toolbar and 75 below it. Both directions post the same request, and it is
    // posted again for each move outside.
    EXPECT_TRUE(input(ZendalLayoutEvent::kPointerMove, -3));
    EXPECT_TRUE(input(ZendalLayoutEvent::kPointerMove, 75));
    EXPECT_EQ(postedSinceMark(mark),
              (std::vector<std::wstring>{L"ChangeDesktopLayoutStartY(DroHeight,1,0,,)",
                                         L"ChangeDesktopLayoutStartY(DroHeight,1,0,,)"}));
    EXPECT_TRUE(input(ZendalLayoutEvent::kLeftUp, 75));
    EXPECT_FALSE(m_toolbar->hasMouseCapture());
    // The same move as before the press is refused again, which shows that the release gave back
    // the capture.
    EXPECT_FALSE(m_toolbar->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 20, -5)));
}

// ---- The pause services and the by-step hold ----

// Pause and resume log their line whether or not the controller is told; cancel logs only a pause
// it ends.
TEST_F(CenterToolbarFixture, PauseServicesKeepTheFlagAndLogWhateverTheySendAndCancelSendsNothing) {
    // Has to exist before the first pause, as it collects the lines logged from here on.
    const KeptDebugLog log;
    // The argument says whether to tell the controller. False is for a pause that came from the
    // controller, where sending it back would repeat the command.
    PauseExtensometers(false);
    EXPECT_TRUE(AreExtensometersPaused());
    EXPECT_TRUE(m_controller.sent().empty()) << "the controller paused by itself";
    ResumeExtensometers(false);
    EXPECT_FALSE(AreExtensometersPaused());
    EXPECT_TRUE(m_controller.sent().empty()) << "the controller resumed by itself";
    PauseExtensometers(true);
    ResumeExtensometers(true);
    ASSERT_EQ(m_controller.sent().size(), 2u);
    // Pause and resume differ in the first data value of the command: 1 for pause, 0 for resume.
    EXPECT_EQ(m_controller.sent()[0].m_data1, 1.0f);
    EXPECT_EQ(m_controller.sent()[1].m_data1, 0.0f);
    // Emptied so that the last check on sent commands speaks for the two cancels alone.
    m_controller.clearSent();
    PauseExtensometers(false);
    TestDesktopServices::current().cancelExtensometers();
    EXPECT_FALSE(AreExtensometersPaused());
    // No pause is left to end at this point, so this cancel adds no line. That is why the log
    // below has one cancel line after two calls.
    CoordinatorHost().cancelExtensometers(true);
    EXPECT_FALSE(AreExtensometersPaused());
    EXPECT_TRUE(m_controller.sent().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{L"pauseExtensometers\n", L"resumeExtensometers\n",
                                                      L"pauseExtensometers\n", L"resumeExtensometers\n",
                                                      L"pauseExtensometers\n", L"cancelExtensometers\n"}));
}

// Pausing by step saves the run by adding an entry to the runs, and resuming takes that entry off
// again. The counts go n, n + 1, n.
TEST_F(CenterToolbarFixture, ResumeByStepTakesBackOnlyARunThatAPauseSaved) {
    gKvTestPtr->startTest();
    const std::size_t runs = gKvTestPtr->runs().size();
    // Resuming without a hold must leave the runs alone, or it would remove the run now in
    // progress.
    ResumeTestByStep();
    EXPECT_EQ(gKvTestPtr->runs().size(), runs) << "no hold, no paused run to take back";
    PauseTestByStep();
    EXPECT_TRUE(IsTestPausedByStep());
    EXPECT_EQ(gKvTestPtr->runs().size(), runs + 1);
    ResumeTestByStep();
    EXPECT_FALSE(IsTestPausedByStep());
    EXPECT_EQ(gKvTestPtr->runs().size(), runs);
    // With no current test there is no run to save, and the pause reports that by throwing.
    gKvTestPtr.reset();
    EXPECT_THROW(PauseTestByStep(), BaseException);
}

// Calls the services as the engine would, through the installed interface, and looks for the
// effect in the centre panel and in the current notation.
TEST_F(CenterToolbarFixture, TheEnginesNoticesGoToTheCentrePanelAndTheHeightModeToTheDisplayFormat) {
    TestDesktopServices& services = TestDesktopServices::current();
    services.showTimedNotice(L"3 rows hidden", 10.0);
    EXPECT_EQ(CenterPanelNotices(), std::vector<std::wstring>{L"3 rows hidden"});
    services.setCurrentHeightMode(L"HeightModeButtonActive");
    EXPECT_EQ(
        DisplayFormatManager::instance().currentNotation()->fieldText(ZendalDataGuid(L"CurrentHeightMode")),
        L"HeightModeButtonActive");
}

// ---- The export progress gauge ----

class GaugeContext : public NimbralOSDeviceContext {
public:
    void drawRectangle(int left, int top, int right, int bottom, NimbralOSColor) override {
        m_calls.push_back("frame " + Rect(left, top, right, bottom));
    }
    void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        // Blue is the one colour part kept, which is enough to tell the bar's colour in the test
        // below.
        m_calls.push_back("bar " + Rect(left, top, right, bottom) + " " + std::to_string(colour.m_blue));
    }
    static std::string Rect(int left, int top, int right, int bottom) {
        return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
               std::to_string(bottom);
    }
    std::vector<std::string> m_calls;
};

// A new gauge has a total of 0, for which a share cannot be divided out, so the frame is drawn
// alone.
TEST(GasDuzeTest, TheBarShowsTheShareDoneAndNoneWhileTheTotalIsZero) {
    const SmartCountedPtr<GaugeContext> dc(new GaugeContext);
    GasDuze progress;
    progress.draw(SmartCountedPtr<NimbralOSDeviceContext>(dc), 10, 20, 110, 40);
    EXPECT_EQ(dc->m_calls, std::vector<std::string>{"frame 10,20,110,40"});
    progress.total = 3;
    progress.done = 1;
    dc->m_calls.clear();
    progress.draw(SmartCountedPtr<NimbralOSDeviceContext>(dc), 10, 20, 110, 40);
    // One of three done on a frame 100 wide gives 33 pixels, so the bar runs from 10 to 43. It is
    // set in by 2 at top and bottom: 20 + 2 = 22 and 40 - 2 = 38.
    EXPECT_EQ(dc->m_calls, (std::vector<std::string>{"frame 10,20,110,40", "bar 10,22,43,38 255"}));
}

} // namespace
