// The vertical desktop's bottom toolbar over the Coordinator's view, big mode, the current test's state,
// its runs and name, the big center panel's content and the data-view format.

#include "ToolbarTestSupport.h"

#include "CurrentLeftRowWidth.h"
#include "DataViewColumnChooserShown.h"
#include "EditedCoefficient.h"
#include "J4VerticalBottomToolbar.h"
#include "LayoutVerticalDivider.h"
#include "MakeTestStep.h"
#include "ToolbarModeIds.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The left part of the toolbar ends here: in the layout cases the last window before the views is
// 65 wide at 235, which gives 300.
constexpr int kLeftRow = 300;

// The two running states differ only in whether the current step has started. A started ask step
// waits for its answer and brings a button, while one not yet started leaves the toolbar empty.
enum class TestState { kNone, kIdle, kRunningWaiting, kRunningBusy };

// Filled by position from the table below, so a new field needs care with the order. With kNone
// the name and the three run counts have no effect, since makeTest() returns before it uses them.
struct BottomCase {
    const char* name;
    const wchar_t* mode;
    const wchar_t* view;
    // Separate from view: the view can stay the graphs view while the content is
    // "GraphAndDataView", and then BothView is the selected button.
    const wchar_t* content; // BigCenterMode
    TestState test;
    // Becomes the file name of the test definition, "Pull" giving Tests\Pull.vnttestdef. The Done
    // button depends on how this name ends.
    const wchar_t* testName;
    int runs;
    int hiddenRuns;   // the last ones
    int selectedRuns; // the first ones
    bool toleranceFormat;
    bool addRunsSetting;
    std::string buttons; // ids in order: "_" a spacer, "|" a divider, "*" selected
};

// Makes GoogleTest show a failing case by its name instead of by its bytes.
void PrintTo(const BottomCase& c, std::ostream* out) {
    *out << c.name;
}

// The children in order as ids: a spacer "_", a divider "|", a selected button's id with "*".
std::string BottomToolbarIds(const ZendalLayoutWindow& toolbar) {
    std::string ids;
    for (const auto& child : toolbar.children()) {
        // A child marked for removal still stands in the list, so without this check the ids of an
        // earlier build could mix with the new ones.
        if (child->isMarkedForRemoval())
            continue;
        std::string id;
        if (const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get()))
            id = Vantrel::Text::ToUtf8(button->eventId().text()) +
                 (button->style() == ZendalLayoutButton::kStyleTile ? "*" : "");
        else
            id = dynamic_cast<const LayoutVerticalDivider*>(child.get()) ? "|" : "_";
        // The blank goes only between ids, so an empty toolbar gives an empty string, which some
        // cases expect.
        ids += (ids.empty() ? "" : " ") + id;
    }
    return ids;
}

class VerticalBottomToolbarTest : public ToolbarFixture {
protected:
    void SetUp() override {
        ToolbarFixture::SetUp();
        SetCurrentLeftRowWidth(kLeftRow);
    }
    // Undoes the settings that outlive a test. The installed coefficient source matters most: its
    // lambda holds a counted pointer, so it would keep the coefficient alive and offer it to the
    // next test.
    void TearDown() override {
        SetCurrentLeftRowWidth(0);
        SetDataViewColumnChooserShown(false);
        InstallEditedCoefficient({});
        ToolbarFixture::TearDown();
    }
    // Makes the current test in the wanted state, and must run before the toolbar is built. For
    // kNone it leaves the current test and the host's row count as the fixture set them up.
    void makeTest(TestState state, const wchar_t* name, int runs, int hidden, int selected) {
        if (state == TestState::kNone)
            return;
        gKvTestPtr = MakeCounted<KvTest>();
        KvTest& test = *gKvTestPtr;
        test.setTestFilePath(std::wstring(L"Tests\\") + name + L".vnttestdef");
        test.steps() = {MakeTestStep(L"KvPreTestStep", 1, {}), MakeTestStep(L"KvAskStep", 2, {}),
                        MakeTestStep(L"KvPostTestStep", 3, {})};
        if (state != TestState::kIdle) {
            test.setRunning(true);
            // Index 1 is the ask step, between the pre-test and the post-test step. The same index
            // is used for m_started below, so a step inserted before it would have to change both.
            test.setRunStepIndex(1);
            test.steps()[1]->m_started = state == TestState::kRunningWaiting;
        }
        for (int index = 0; index < runs; ++index) {
            const KvRunPtr run = MakeCounted<KvRun>();
            run->setVisible(index >= runs - hidden ? 1 : 0);
            // Selection counts from the front: with two runs and one selected, index 0 is selected
            // and index 1 is not.
            run->setSelected(index < selected ? 1 : 0);
            test.runs().push_back(run);
        }
        // The host keeps a row count of its own, which has to agree with the runs just added.
        m_host.m_runRows = runs;
    }
    // Sets the three things the view buttons follow. They are independent, so a case can pair a
    // view with the content of another one.
    void showView(const wchar_t* mode, const wchar_t* view, const wchar_t* content) {
        m_coordinator.setMode(ZendalDataGuid(mode));
        m_coordinator.setView(ZendalDataGuid(view));
        setBigCenterMode(content);
    }

    J4VerticalBottomToolbar m_toolbar{0, 0, 1024, 70, L""};
};

// Keeps the parameter away from VerticalBottomToolbarTest, which the TEST_F cases use directly.
class BottomToolbarCasesTest : public VerticalBottomToolbarTest,
                               public testing::WithParamInterface<BottomCase> {};

TEST_P(BottomToolbarCasesTest, TheButtonsFollowTheViewModeTestAndRuns) {
    const BottomCase& c = GetParam();
    // Written before built(), so the setting is in place when the buttons are made.
    if (c.addRunsSetting)
        writeDataFile("Settings/Vantrel.ini", "[Test]\r\nAddRuns=1\r\n");
    showView(c.mode, c.view, c.content);
    // The format is switched by an event to the Coordinator. Where the format buttons are shown,
    // the cases without this event expect StandardFormat as the selected one.
    if (c.toleranceFormat)
        m_coordinator.handleCentreContentEvent(ZendalDataGuid(L"ToleranceFormat"), {});
    makeTest(c.test, c.testName, c.runs, c.hiddenRuns, c.selectedRuns);
    built(m_toolbar);
    EXPECT_EQ(BottomToolbarIds(m_toolbar), c.buttons);
}

// Opens with the divider that follows the left part. The big modes have no left part and no such
// divider, so their cases spell the row out.
const std::string kGraphViews = "| Zodi-GraphsView* BothView DataView | OutputData ImportRun";

// Three numbers in a row are runs, hidden runs and selected runs. The format buttons come with
// data content, and the tolerance format takes the statistics button away. DeleteRun needs a run,
// selected or not, while ShowRuns is lost when the selection goes from 1 to 0. AddRuns needs the
// setting and is absent in the big graph mode even with it. Done is hidden by a name ending in
// "!!", but "Pull!!!", "Pu!!ll" and "!" keep it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BottomToolbarCasesTest,
    testing::Values(
        BottomCase{"GraphViewOfAnIdleTest", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull", 0, 0, 0,
                   false, false, "Done _ _ " + kGraphViews},
        BottomCase{
            "GraphAndDataSelectBoth", kNormal, kGraphs, L"GraphAndDataView", TestState::kIdle, L"Pull", 0, 0,
            0, false, false,
            "Done _ _ | Zodi-GraphsView BothView* DataView | StandardFormat* ToleranceFormat Zodi-SigmaView "
            "OutputData ImportRun"},
        BottomCase{
            "DataWithStatistics", kNormal, L"DataView", L"DataAndSigmaView", TestState::kIdle, L"Pull", 0, 0,
            0, false, false,
            "Done _ _ | Zodi-GraphsView BothView DataView* | StandardFormat* ToleranceFormat Zodi-SigmaView* "
            "OutputData ImportRun"},
        BottomCase{
            "ToleranceFormatHasNoStatistics", kNormal, L"DataView", L"DataView", TestState::kIdle, L"Pull", 0,
            0, 0, true, false,
            "Done _ _ | Zodi-GraphsView BothView DataView* | StandardFormat ToleranceFormat* OutputData "
            "ImportRun"},
        BottomCase{"GraphAndStatisticsIsNoGraphHereAndHasNoFormats", kNormal, kGraphs, L"GraphAndSigmaView",
                   TestState::kIdle, L"Pull", 0, 0, 0, false, false,
                   "Done _ _ | Zodi-GraphsView BothView DataView | OutputData ImportRun"},
        BottomCase{"BigGraphModeStartsAtTheLeftEdgeWithoutAddRuns", L"BigGraphMode", kGraphs, kGraphs,
                   TestState::kIdle, L"Pull", 0, 0, 0, false, true,
                   "Zodi-GraphsView* BothView DataView | OutputData ImportRun"},
        BottomCase{
            "BigDataModeHasNoDone", L"BigDataViewMode", L"DataView", L"DataView", TestState::kIdle, L"Pull",
            1, 0, 0, false, false,
            "Zodi-GraphsView BothView DataView* | StandardFormat* ToleranceFormat Zodi-SigmaView OutputData "
            "ImportRun DeleteRun"},
        BottomCase{"AddRunsBySetting", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull", 0, 0, 0, false,
                   true, "Done _ _ " + kGraphViews + " AddRuns"},
        BottomCase{"OneRun", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull", 1, 0, 1, false, false,
                   "Done _ _ " + kGraphViews + " DeleteRun"},
        BottomCase{"TwoRunsOneHiddenOneSelected", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull", 2, 1,
                   1, false, false, "Done _ _ " + kGraphViews + " DeleteRun ShowRuns"},
        BottomCase{"AHiddenRunButNoneSelected", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull", 2, 1, 0,
                   false, false, "Done _ _ " + kGraphViews + " DeleteRun"},
        BottomCase{"RunningWithAWaitingPrompt", kNormal, kGraphs, kGraphs, TestState::kRunningWaiting,
                   L"Pull", 1, 0, 1, false, true, "DoneWithRunningPrompt"},
        BottomCase{"RunningWithoutAPrompt", kNormal, L"Zodi-LEView", kGraphs, TestState::kRunningBusy,
                   L"Pull", 1, 0, 1, false, true, ""},
        BottomCase{"NoTest", kNormal, kGraphs, kGraphs, TestState::kNone, L"", 0, 0, 0, false, false, ""},
        BottomCase{"NameEndingInThePairHidesDone", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull!!", 0,
                   0, 0, false, false, "_ _ " + kGraphViews},
        BottomCase{"NameOfOnlyThePairHidesDone", kNormal, kGraphs, kGraphs, TestState::kIdle, L"!!", 0, 0, 0,
                   false, false, "_ _ " + kGraphViews},
        BottomCase{"ThreeMarksAtTheEndShowDone", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pull!!!", 0,
                   0, 0, false, false, "Done _ _ " + kGraphViews},
        BottomCase{"ThePairInTheMiddleShowsDone", kNormal, kGraphs, kGraphs, TestState::kIdle, L"Pu!!ll", 0,
                   0, 0, false, false, "Done _ _ " + kGraphViews},
        BottomCase{"AOneCharacterNameShowsDone", kNormal, kGraphs, kGraphs, TestState::kIdle, L"!", 0, 0, 0,
                   false, false, "Done _ _ " + kGraphViews},
        BottomCase{"TestBuilderWithoutATest", kNormal, L"Zodi-TestsBuilder", kGraphs, TestState::kNone, L"",
                   0, 0, 0, false, false, "DoneTestBuilder"}),
    [](const testing::TestParamInfo<BottomCase>& info) { return std::string(info.param.name); });

TEST_F(VerticalBottomToolbarTest, TheGraphViewLaysTheViewsPartOutFromTheLeftRowsEdge) {
    showView(kNormal, kGraphs, kGraphs);
    makeTest(TestState::kIdle, L"Pull", 0, 0, 0);
    // Neighbours overlap by one pixel column: Done covers 0 to 63 and the first spacer starts at
    // 63, the second at 63 + 173 - 1 = 235. The divider at 299 lies on the left row's edge. The
    // views follow after a gap of 9, at 299 + 2 + 9 = 310, and then every 63. OutputData and
    // ImportRun have the gap between them: 520 + 64 + 9 = 593.
    EXPECT_EQ(built(m_toolbar),
              (Lines{
                  "ZendalLayoutButton Done 0,0 64x70 icon515",
                  "ZendalLayoutWindow Unknown 63,0 173x70",
                  "ZendalLayoutWindow Unknown 235,0 65x70",
                  "LayoutVerticalDivider Unknown 299,0 2x70",
                  "ZendalLayoutButton Zodi-GraphsView 310,0 64x70 icon433 selected long:BigGraphMode",
                  "ZendalLayoutButton BothView 373,0 64x70 icon567 long:BothView",
                  "ZendalLayoutButton DataView 436,0 64x70 icon469 long:BigDataViewMode",
                  "LayoutVerticalDivider Unknown 509,0 2x70",
                  "ZendalLayoutButton OutputData 520,0 64x70 icon186",
                  "ZendalLayoutButton ImportRun 593,0 64x70 icon627",
              }));
}

// The first window of a build is placed at the toolbar's gap offsets, so Done opens the row and the lock
// ends at the left row's right edge.
TEST_F(VerticalBottomToolbarTest, TheDefinitionEditorHidesDeleteForALockedCoefficient) {
    showView(kNormal, L"Zodi-CoefDefinition", kGraphs);
    makeTest(TestState::kIdle, L"Pull", 1, 0, 1);
    const KvCoefficientPtr edited = MakeCounted<KvCoefficient>();
    // The lambda shares the coefficient by counted pointer, so the lock set below is seen by the
    // next build without installing it again.
    InstallEditedCoefficient([edited] { return edited; });
    EXPECT_EQ(
        built(m_toolbar),
        (Lines{
            "ZendalLayoutButton DoneCoefDefinition 0,0 64x70 icon393",
            "ZendalLayoutButton DeleteTestBuilder 73,0 64x70 icon374 long:DeleteAllUnlockedCoefficients",
            "ZendalLayoutWindow Unknown 136,0 100x70",
            "ZendalLayoutButton ToggleCoefficientLock 235,0 64x70 icon244 long:ToggleAllCoefficientLocks"}));
    // The toolbar shows the lock only after a new build. The spacer then takes over the room of
    // the delete button: it starts at 63 with 173 instead of at 136 with 100. Both end at 236, so
    // the lock button stays at 235 and only its icon changes.
    edited->setLockedFromEditing(1);
    EXPECT_EQ(
        built(m_toolbar),
        (Lines{
            "ZendalLayoutButton DoneCoefDefinition 0,0 64x70 icon393",
            "ZendalLayoutWindow Unknown 63,0 173x70",
            "ZendalLayoutButton ToggleCoefficientLock 235,0 64x70 icon245 long:ToggleAllCoefficientLocks"}));
}

TEST_F(VerticalBottomToolbarTest, AnOpenColumnPickerBuildsNothingAndCode307Rebuilds) {
    showView(kNormal, kGraphs, kGraphs);
    makeTest(TestState::kIdle, L"Pull", 0, 0, 0);
    SetDataViewColumnChooserShown(true);
    EXPECT_TRUE(built(m_toolbar).empty());
    SetDataViewColumnChooserShown(false);
    // The picker is closed by now, so only the code can be why nothing is built. The dump is read
    // without built(), which would rebuild by itself.
    m_toolbar.handleEvent(ZendalDataGuid(L"Anything"), 300, {}, {}, {}, {}, {});
    EXPECT_TRUE(DumpChildren(m_toolbar).empty()) << "another code does not rebuild";
    m_toolbar.handleEvent(ZendalDataGuid(L"Anything"), 307, {}, {}, {}, {}, {});
    EXPECT_EQ(BottomToolbarIds(m_toolbar), "Done _ _ " + kGraphViews);
    // The results fit one rule: the first "!!" in the name must be the one at its end. In "ab!!"
    // it starts at 2, which is 4 - 2. In "a!!b!!" the first starts at 1 and not at 4, so Done
    // stays.
    EXPECT_TRUE(J4VerticalBottomToolbar::nameHidesDone(L"ab!!"));
    EXPECT_FALSE(J4VerticalBottomToolbar::nameHidesDone(L"a!!b!!"));
}

} // namespace
