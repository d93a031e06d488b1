// The lower-left panel: what it holds in each view, the prompt strip's title and icon, the status band
// and the frames, the event table for every test state, and the save on leaving.

#include "ResultsTestSupport.h"

#include "ManagerPrompt.h"
#include "PanelLowerLeft.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class TestState { kNone, kStanding, kRunning };

// Starts each test with an empty definition context and the results view chosen. The context is
// static and outlives the panels, so without the reset a label stored by one test would still be
// there in the next.
class LowerLeftPanelTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        PanelLowerLeft::definitionContext() = {};
        m_coordinator.setView(ZendalDataGuid(L"Zodi-LEView"));
    }
    // Puts the global test into the wanted state: kNone drops it, the other two make a fresh one
    // with a single result and a file path, running or not. It can be called again under a panel
    // that is already built, which then meets the new test at its next event.
    void makeTestIn(TestState state) {
        if (state == TestState::kNone) {
            gKvTestPtr.reset();
            return;
        }
        makeTest();
        addResult(L"Peak", 64, L"1");
        // The path lies in the data directory, so events that save have somewhere to write.
        // Setting it creates no file.
        gKvTestPtr->setFilePath(testPath());
        gKvTestPtr->setRunning(state == TestState::kRunning);
    }
    std::wstring testPath() const { return Vantrel::Text::FromUtf8(dataDir() + "/Panel.vnt"); }
};

TEST_F(LowerLeftPanelTest, TheResultsViewOrTheDefinitionViewIsTheOnlyChild) {
    makeTestIn(TestState::kStanding);
    // The constructor picks the child from the coordinator's current view, so the view has to be
    // set before a panel is made. Here it is the results view from SetUp().
    PanelLowerLeft results(0, 0, 640, 400);
    ASSERT_EQ(results.children().size(), 1u);
    const auto* view = dynamic_cast<FormTestResultsView*>(results.children().front().get());
    ASSERT_TRUE(view);
    // The view sits 10 in from the left, top and right, 640 - 20 = 620 wide, and leaves 400 - 10 -
    // 300 = 90 free below it. The definition view further down takes 380 and leaves only 10.
    EXPECT_EQ(std::tuple(view->x(), view->y(), view->width(), view->height()), std::tuple(10, 10, 620, 300));
    EXPECT_EQ(view->borderColour(), Rgb(192, 192, 192));
    EXPECT_EQ(view->backgroundColour(), Rgb(255, 255, 255));

    m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    PanelLowerLeft definition(0, 0, 640, 400);
    ASSERT_EQ(definition.children().size(), 1u);
    const auto& editor = *definition.children().front();
    EXPECT_FALSE(dynamic_cast<const FormTestResultsView*>(&editor));
    EXPECT_EQ(std::tuple(editor.x(), editor.y(), editor.width(), editor.height()),
              std::tuple(10, 10, 620, 380));
    EXPECT_EQ(editor.backgroundColour(), Rgb(255, 255, 255));

    gKvTestPtr.reset();
    // The definition view is still chosen here, and a panel cannot be built for it without a test.
    EXPECT_THROW(PanelLowerLeft(0, 0, 640, 400), BaseException);
}

TEST_F(LowerLeftPanelTest, ThePromptStripNamesTheTestWithItsVersionWhenAsked) {
    EXPECT_EQ(TestTitleForPrompt(L"Bolt", 3), L"Bolt");
    // The version joins the title only with this setting. It stays written for the rest of the
    // test, which is why the panel's title below carries a version too.
    WriteIniString(IniFileName, L"Tests", L"VersionInTitle", L"1");
    EXPECT_EQ(TestTitleForPrompt(L"Bolt", 3), L"Bolt v3");

    ManagerPrompt::instance()->setPrompt(L"Before");
    makeTestIn(TestState::kStanding);
    // makeTestIn() has given the test a path, so it is taken away again to get an unnamed one.
    gKvTestPtr->setFilePath({});
    PanelLowerLeft unnamed(0, 0, 640, 400);
    EXPECT_EQ(ManagerPrompt::instance()->text(), L"Before") << "a test without a file leaves the strip";

    gKvTestPtr->setFilePath(testPath());
    PanelLowerLeft named(0, 0, 640, 400);
    // The title is the file name without folder and extension, so Panel.vnt gives "Panel".
    EXPECT_EQ(ManagerPrompt::instance()->text(), L"Panel v" + std::to_wstring(gKvTestPtr->version()));
    // The icon follows the load direction: 21 for direction 1, otherwise 22.
    EXPECT_EQ(ManagerPrompt::instance()->kind, gKvTestPtr->loadDirection() == 1 ? 21 : 22);
}

TEST_F(LowerLeftPanelTest, TheStatusBandAndTheFramesShowOnlyWhenTheTestHasSomethingToShow) {
    makeTestIn(TestState::kStanding);
    PanelLowerLeft panel(0, 0, 640, 400);
    const auto idle = NewRecorder();
    panel.paintBackground(idle);
    panel.paintContent(idle);
    EXPECT_TRUE(idle->m_frames.empty());
    EXPECT_TRUE(idle->m_texts.empty() && idle->m_fills.empty()) << "no runs, not running: no status band";

    m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    // The panel was built while the test stood still. It must look the running flag up when it
    // paints, not remember what it saw in its constructor.
    gKvTestPtr->setRunning(true);
    const auto running = NewRecorder();
    panel.paintBackground(running);
    ASSERT_EQ(running->m_frames.size(), 3u);
    // The three frames lie inside one another, outermost first, so inset 2 is at index 0 and runs
    // from (2, 2) to (638, 398). Right and bottom are coordinates, not sizes.
    for (int inset = 2; inset <= 4; ++inset) {
        const DrawnText& frame = running->m_frames[static_cast<std::size_t>(inset - 2)];
        EXPECT_EQ(std::tuple(frame.left, frame.top, frame.right, frame.bottom),
                  std::tuple(inset, inset, 640 - inset, 400 - inset));
        EXPECT_EQ(frame.colour, Rgb(176, 196, 222));
    }
}

// One row of the event table: the state and view the panel is in when the event arrives, the code
// handleEvent() has to return, and the ids it has to post, in order.
struct EventCase {
    const char* name;
    const wchar_t* event;
    TestState state;
    bool definitionShown;
    int answer;
    std::vector<std::wstring> posted;
};

void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

class LowerLeftEventTest : public LowerLeftPanelTest, public testing::WithParamInterface<EventCase> {};

TEST_P(LowerLeftEventTest, EachEventAnswersAndPostsAsTheTableSays) {
    const EventCase& c = GetParam();
    // The panel is built with a standing test in every case, since the definition view throws
    // without one. The state of the row is put in place only afterwards, which is how a row can
    // have the definition view and no test.
    makeTestIn(TestState::kStanding);
    if (c.definitionShown)
        m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    PanelLowerLeft panel(0, 0, 640, 400);
    makeTestIn(c.state);
    // Marked after the panel is built, so that nothing posted while setting up counts as an answer
    // to the event.
    const std::size_t mark = postMark();
    EXPECT_EQ(panel.handleEvent(ZendalDataGuid(c.event), 300, L"Name", L"Id", L"Label", {}, {}), c.answer);
    std::vector<std::wstring> posted = postedSince(mark);
    // Mode changes are dropped from the list, so the table names only the other posts.
    std::erase(posted, L"CoordinatorModeChange");
    EXPECT_EQ(posted, c.posted);
}

using S = TestState;
// Done and Undo post the way back to the tests view unless the test is running. A switch to the
// definition view is posted only from the results view with a test present; where the definition
// is already shown, the panel handles it in place and posts nothing. The first column becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LowerLeftEventTest,
    testing::Values(
        EventCase{"EnterWhileRunning", L"MeasEnter", S::kRunning, false, 6202, {}},
        EventCase{"EnterStanding", L"KeyboardEnterField", S::kStanding, false, 6202, {}},
        EventCase{"PromptDoneNoTest", L"DoneWithRunningPrompt", S::kNone, false, 6202, {}},
        EventCase{"ShowAll", L"ShowAll", S::kStanding, false, 6202, {}},
        EventCase{"StopTest", L"StopTest", S::kRunning, false, 6202, {}},
        EventCase{"DoneWhileRunning", L"Done", S::kRunning, false, 6200, {}},
        EventCase{"UndoWhileRunning", L"Undo", S::kRunning, true, 6200, {}},
        EventCase{"DoneSavesAndLeaves", L"Done", S::kStanding, true, 6200, {L"Zodi-TestsView"}},
        EventCase{"UndoAlsoSaves", L"Undo", S::kStanding, false, 6200, {L"Zodi-TestsView"}},
        EventCase{"DoneWithoutTest", L"Done", S::kNone, false, 6200, {L"Zodi-TestsView"}},
        EventCase{"SwitchWithoutTest", L"SwitchToCoefficientDefinitionView", S::kNone, false, 6200, {}},
        EventCase{"SwitchFromResults",
                  L"SwitchToCoefficientDefinitionView",
                  S::kStanding,
                  false,
                  6200,
                  {L"Zodi-CoefDefinition"}},
        EventCase{"SwitchInPlace", L"SwitchToCoefficientDefinitionView", S::kRunning, true, 6200, {}},
        EventCase{"ChangeInResults", L"ChangeCoefficientDefinitionView", S::kStanding, false, 6200, {}},
        EventCase{"ChangeInDefinition", L"ChangeCoefficientDefinitionView", S::kStanding, true, 6200, {}},
        EventCase{"BackToResults", L"SwitchToTestResultsView", S::kNone, true, 6200, {L"Zodi-LEView"}},
        EventCase{"UpdateResults", L"UpdateResultsView", S::kRunning, false, 6200, {}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(LowerLeftPanelTest, TheDefinitionContextIsStoredOnlyWhereTheTableSaysAndOutlivesThePanel) {
    makeTestIn(TestState::kStanding);
    PanelLowerLeft results(0, 0, 640, 400);
    results.handleEvent(ZendalDataGuid(L"ChangeCoefficientDefinitionView"), 300, L"N", L"I", L"L", {}, {});
    EXPECT_TRUE(PanelLowerLeft::definitionContext().label.empty()) << "the results view changes nothing";
    // The second text is stored as idText and the third as the label. "Peak" is passed as the
    // first text too, so only the id tells the arguments apart here.
    results.handleEvent(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"), 300, L"Peak", L"CoefPeakLoad",
                        L"Peak", {}, {});
    EXPECT_EQ(PanelLowerLeft::definitionContext().idText, L"CoefPeakLoad");

    m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    PanelLowerLeft definition(0, 0, 640, 400);
    // Held so that the rebuilt child cannot be given the old one's address.
    const ZendalLayoutWindow::Window first = definition.children().front();
    definition.handleEvent(ZendalDataGuid(L"UpdateResultsView"), 300, {}, {}, {}, {}, {});
    EXPECT_EQ(PanelLowerLeft::definitionContext().label, L"Peak") << "an empty third text keeps the label";
    // The definition view is already shown, so there is no view to change to. The panel takes over
    // the new context and replaces its child.
    definition.handleEvent(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"), 300, L"B", L"C", L"D", {},
                           {});
    EXPECT_EQ(PanelLowerLeft::definitionContext().label, L"D");
    ASSERT_EQ(definition.children().size(), 1u) << "rebuilt in place";
    EXPECT_NE(definition.children().front().get(), first.get());
}

TEST_F(LowerLeftPanelTest, DoneSavesTheTestOverItsFileAndAFailedSaveStaysAndSaysSo) {
    makeTestIn(TestState::kStanding);
    PanelLowerLeft panel(0, 0, 640, 400);
    // The mark is renewed before each event, so the two outcomes are compared separately.
    const std::size_t mark = postMark();
    panel.handleEvent(ZendalDataGuid(L"Done"), 300, {}, {}, {}, {}, {});
    // Nothing has written this file before, so its existence proves that Done saved.
    EXPECT_TRUE(std::filesystem::exists(Vantrel::Text::ToUtf8(testPath())));
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"Zodi-TestsView"});

    // No folder can be created under /proc, so saving fails there even for a user with full
    // rights.
    gKvTestPtr->setFilePath(L"/proc/vantrel-no-such-folder/Panel.vnt");
    const std::size_t failed = postMark();
    panel.handleEvent(ZendalDataGuid(L"Undo"), 300, {}, {}, {}, {}, {});
    // The error must be the only post. A Zodi-TestsView beside it would leave the panel although
    // the test is not on disk.
    EXPECT_EQ(postedSince(failed), std::vector<std::wstring>{L"PermanentError"})
        << "no way out that loses the edits";
}

TEST_F(LowerLeftPanelTest, ShowAllShowsTheGroupsThatShowNowhere) {
    makeTestIn(TestState::kStanding);
    const auto member = [](const wchar_t* group, bool shown) {
        KvCoefficientPtr coefficient = MakeResult(L"M", 64, L"1", shown);
        coefficient->setGroupId(group);
        return coefficient;
    };
    // Group "Hidden" has no shown member, group "Shown" has one of two, and the last result
    // belongs to no group.
    results() = {member(L"Hidden", false), member(L"Hidden", false), member(L"Shown", true),
                 member(L"Shown", false), member(L"", false)};
    PanelLowerLeft panel(0, 0, 640, 400);
    panel.handleEvent(ZendalDataGuid(L"ShowAll"), 300, {}, {}, {}, {}, {});
    std::vector<bool> shown;
    for (const KvCoefficientPtr& coefficient : results())
        shown.push_back(coefficient->isModeResults());
    // Only the group without a shown member is turned on, and as a whole. The hidden member of
    // "Shown" stays hidden because its group is visible already, and the result without a group is
    // left alone.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
}

} // namespace
