// The vertical desktop's top toolbar: the prompt area, the right-hand group by the running test, the
// view and the mode, and the graph tools by the current tool, the selected runs, the graph kind, the
// sample step and a pause step.

#include "ToolbarTestSupport.h"

#include "CurrentGraphKind.h"
#include "CurrentLeftRowWidth.h"
#include "DataViewColumnChooserShown.h"
#include "GoldenImage.h"
#include "J4VerticalTopToolbar.h"
#include "LayoutVerticalDivider.h"
#include "MainLog.h"
#include "MakeTestStep.h"
#include "NimbralOSXPDeviceContext.h"
#include "TestDesktopServices.h"
#include "ToolbarModeIds.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// A pause step holds the test when the test says so.
class PausableDesktop : public TestDesktopServices {
public:
    // The fixture installs this object in place of the desktop services, so setting m_paused is
    // enough to make the toolbar see a pause step.
    bool isTestPausedByStep() const override { return m_paused; }
    bool m_paused = false;
};

// It stands at namespace scope so that the installed lambda can read it without a capture and a
// case can change it after SetUp. TearDown puts the 2 back.
std::int32_t g_graphKind = 2;

// The rows of the table below fill this by position. A new field belongs at the end or needs a
// value in each row, because four neighbouring bools would swap without a compile error.
struct TopCase {
    // It also becomes the suffix of the test's name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    const wchar_t* mode;
    const wchar_t* view;
    int tool;
    // Runs are made only as selected ones, so this is the test's whole run count too.
    int selectedRuns;
    int graphKind;
    bool running;
    bool paused;
    bool sampleStep;
    bool feedbackSetting;
    std::string buttons; // ids in order: "P" the prompt area, "|" a divider, "*" selected
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const TopCase& c, std::ostream* out) {
    *out << c.name;
}

// Ids come in child order, which is the order of building and not from left to right. A child that
// is neither button nor divider counts as the prompt area, and the tile style marks a selected
// button. Call it after built(), since children marked for removal are not left out.
std::string IdsOf(const ZendalLayoutWindow& toolbar) {
    std::string ids;
    for (const auto& child : toolbar.children()) {
        std::string id;
        if (const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get()))
            id = Vantrel::Text::ToUtf8(button->eventId().text()) +
                 (button->style() == ZendalLayoutButton::kStyleTile ? "*" : "");
        else
            id = dynamic_cast<const LayoutVerticalDivider*>(child.get()) ? "|" : "P";
        ids += (ids.empty() ? "" : " ") + id;
    }
    return ids;
}

class TopToolbarTest : public ToolbarFixture {
protected:
    void SetUp() override {
        ToolbarFixture::SetUp();
        // This width is where the prompt area ends: the layout test expects it at 0,0 with 300x50.
        SetCurrentLeftRowWidth(300);
        InstallCurrentGraphKind([] { return g_graphKind; });
        setBigCenterMode(L"Zodi-GraphsView");
    }
    // The row width, the column picker flag and the graph kind belong to the process, so they are
    // put back here or the next test would start with them. The base fixture is taken down last.
    void TearDown() override {
        SetCurrentLeftRowWidth(0);
        SetDataViewColumnChooserShown(false);
        InstallCurrentGraphKind(nullptr);
        g_graphKind = 2;
        ToolbarFixture::TearDown();
    }
    // Replaces the current test, so anything set on the old one, such as the running flag, is
    // lost. Each run is selected, and the sample step goes between the pre-test and the post-test
    // step.
    void makeTest(int runs, bool sampleStep) {
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->setTestFilePath(L"Tests\\Pull.vnttestdef");
        gKvTestPtr->steps() = {MakeTestStep(L"KvPreTestStep", 1, {}), MakeTestStep(L"KvPostTestStep", 2, {})};
        if (sampleStep)
            gKvTestPtr->steps().insert(gKvTestPtr->steps().begin() + 1, MakeTestStep(L"KvSampleStep", 2, {}));
        for (int index = 0; index < runs; ++index) {
            const KvRunPtr run = MakeCounted<KvRun>();
            run->setSelected(1);
            gKvTestPtr->runs().push_back(run);
        }
    }

    PausableDesktop m_pause;
    // Must stay below m_pause: members are destroyed in reverse order, so the desktop is
    // uninstalled before the object it points to is gone.
    ZendalInstanceSeam<TestDesktopServices>::Scoped m_usePause{&m_pause};
    J4VerticalTopToolbar m_toolbar{0, 0, 1280, 50};
};

// A class of its own, because the TEST_F cases below use TopToolbarTest without a parameter.
class TopToolbarCasesTest : public TopToolbarTest, public testing::WithParamInterface<TopCase> {};

TEST_P(TopToolbarCasesTest, TheButtonsFollowTheTestToolRunsAndMode) {
    // All state is set before built(), which reads it while making the buttons. Nothing here
    // rebuilds the toolbar afterwards.
    const TopCase& c = GetParam();
    if (c.feedbackSetting)
        writeDataFile("Settings/Vantrel.ini", "[Options]\r\nFeedbackButton=1\r\n");
    m_coordinator.setMode(ZendalDataGuid(c.mode));
    m_coordinator.setView(ZendalDataGuid(c.view));
    m_coordinator.m_graphToolKind = c.tool;
    g_graphKind = c.graphKind;
    m_pause.m_paused = c.paused;
    makeTest(c.selectedRuns, c.sampleStep);
    // Comes after makeTest(), which puts a new test behind the pointer.
    gKvTestPtr->setRunning(c.running);
    built(m_toolbar);
    EXPECT_EQ(IdsOf(m_toolbar), c.buttons);
}

// File comes first because it is built first, yet it sits at the right edge. The buttons after it
// are placed to its left, one after the other.
const std::string kRight = "P File ShowLoadCellInfo HighSpeed HeightModeButton";
// A closed group shows a single button. An open one stands between dividers with its tools; the
// point group then shows TbPointLimit and its neighbours in place of TbPoint.
const std::string kClosedGroups =
    "TbMarkupText TbPoint TbSlopeFit TbPeakOrValley TbMinMaxAvg TbWork TbDelta TbBreakDrop";

// The three numbers in a row are tool, selected runs and graph kind. Tool 5 opens the slope group
// with TbSlopeTwoPoint selected, and tool 20 opens the multi-run group, but only with two runs:
// with one run the same tool leaves every group closed and no multi-run button. Graph kind 1 drops
// TbWork. A running test loses File and the rest of the right-hand group, and a pause step ends
// the row before the tools and the last divider.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopToolbarCasesTest,
    testing::Values(
        TopCase{"NoToolOneRun", kNormal, kGraphs, 0, 1, 2, false, false, false, false,
                kRight + " " + kClosedGroups + " TbFormula |"},
        TopCase{"SlopeToolOpensItsGroup", kNormal, kGraphs, 5, 1, 2, false, false, false, false,
                kRight +
                    " TbMarkupText TbPoint | TbSlopeFit TbSlopeTangent TbSlopeTwoPoint* | TbPeakOrValley "
                    "TbMinMaxAvg TbWork TbDelta TbBreakDrop TbFormula |"},
        TopCase{
            "BreakDropOpensTheBreakGroup", kNormal, kGraphs, 15, 1, 2, false, false, false, false,
            kRight +
                " TbMarkupText TbPoint TbSlopeFit TbPeakOrValley TbMinMaxAvg TbWork TbDelta | TbBreakDrop* "
                "TbBreakRate | TbFormula |"},
        TopCase{"TwoRunsBringTheClosedMultiRunTools", kNormal, kGraphs, 0, 2, 2, false, false, false, false,
                kRight + " " + kClosedGroups + " TbDeltaMultiRun TbFormula |"},
        TopCase{"AMultiRunToolWithTwoRuns", kNormal, kGraphs, 20, 2, 2, false, false, false, false,
                kRight + " " + kClosedGroups +
                    " | TbDeltaMultiRun TbMinMultiRun TbMaxMultiRun* TbAvgMultiRun | TbFormula |"},
        TopCase{"AMultiRunToolWithOneRunShowsNoMultiRunTools", kNormal, kGraphs, 20, 1, 2, false, false,
                false, false, kRight + " " + kClosedGroups + " TbFormula |"},
        TopCase{"NoWorkOnALoadAgainstTimeGraph", kNormal, kGraphs, 0, 1, 1, false, false, false, false,
                kRight + " TbMarkupText TbPoint TbSlopeFit TbPeakOrValley TbMinMaxAvg TbDelta TbBreakDrop "
                         "TbFormula |"},
        TopCase{"OffsetYieldNeedsASampleStep", kNormal, kGraphs, 1, 1, 2, false, false, false, false,
                kRight + " TbMarkupText | TbPointLimit* TbPointSlopeIntersection | TbSlopeFit TbPeakOrValley "
                         "TbMinMaxAvg TbWork TbDelta TbBreakDrop TbFormula |"},
        TopCase{"OffsetYieldWithASampleStep", kNormal, kGraphs, 2, 1, 2, false, false, true, false,
                kRight +
                    " TbMarkupText | TbPointLimit TbPointSlopeIntersection TbPointOffsetYield* | TbSlopeFit "
                    "TbPeakOrValley TbMinMaxAvg TbWork TbDelta TbBreakDrop TbFormula |"},
        TopCase{"SetupHasNoLoadCellSpeedOrTools", L"DominantModeSetup", kGraphs, 0, 1, 2, false, false, false,
                false, "P File |"},
        TopCase{"NoRunSelectedNoTools", kNormal, kGraphs, 0, 0, 2, false, false, false, false, kRight + " |"},
        TopCase{"TheDefinitionEditorHasNoRightHandGroup", kNormal, L"Zodi-CoefDefinition", 0, 0, 2, false,
                false, false, false, "P |"},
        TopCase{"FeedbackInTheRightHandGroup", kNormal, kGraphs, 0, 0, 2, false, false, false, true,
                "P File FeedbackButton ShowLoadCellInfo HighSpeed HeightModeButton |"},
        TopCase{"WhileRunningFeedbackComesWithTheTools", kNormal, kGraphs, 0, 1, 2, true, false, false, true,
                "P FeedbackButton " + kClosedGroups + " TbFormula |"},
        TopCase{"APauseStepStopsBeforeTheToolsAndTheDivider", kNormal, kGraphs, 0, 1, 2, true, true, false,
                true, "P FeedbackButton"}),
    [](const testing::TestParamInfo<TopCase>& info) { return std::string(info.param.name); });

TEST_F(TopToolbarTest, TheRowsLayOutFromThePromptAreaAndTheRightEdge) {
    m_coordinator.setMode(ZendalDataGuid(kNormal));
    m_coordinator.setView(ZendalDataGuid(kGraphs));
    m_coordinator.m_graphToolKind = 5;
    makeTest(1, false);
    const Lines dump = built(m_toolbar);
    // The range below takes 14 lines, and an iterator past the end would be undefined, so a
    // shorter dump has to stop the test here.
    ASSERT_GE(dump.size(), 14u);
    // The right-hand group runs leftwards from the edge: 1280 - 64 = 1216 for File, then 1142,
    // 1068 and 1004. The tools run rightwards from the prompt area's 300, starting at 309. Tools
    // in the open group are 73 apart with a width of 74, so neighbours share one pixel column:
    // 476, 549, 622. After a divider a gap of 9 follows: 695 + 2 + 9 = 706.
    EXPECT_EQ(Lines(dump.begin(), dump.begin() + 14),
              (Lines{"PromptTopToolbarWindow PromptTopToolbarWindow 0,0 300x50",
                     "ZendalLayoutButton File 1216,0 64x50 icon103@48x48 long:FeedbackButton",
                     "LayoutLoadCellButton ShowLoadCellInfo 1142,0 74x50",
                     "LayoutModeButton LowSpeed 1068,0 74x50 icon610@48x48",
                     "LayoutModeButton HeightModeButton 1004,0 64x50 icon466@64x50",
                     "ZendalLayoutButton TbMarkupText 309,0 74x50 icon137@48x48",
                     "ZendalLayoutButton TbPoint 392,0 74x50 icon550@48x48",
                     "LayoutVerticalDivider Unknown 465,0 2x50",
                     "ZendalLayoutButton TbSlopeFit 476,0 74x50 icon561@48x48",
                     "ZendalLayoutButton TbSlopeTangent 549,0 74x50 icon559@48x48",
                     "ZendalLayoutButton TbSlopeTwoPoint 622,0 74x50 icon560@48x48 selected",
                     "LayoutVerticalDivider Unknown 695,0 2x50",
                     "ZendalLayoutButton TbPeakOrValley 706,0 74x50 icon565@48x48",
                     "ZendalLayoutButton TbMinMaxAvg 779,0 74x50 icon577@48x48"}));
    EXPECT_EQ(dump.back(), "LayoutVerticalDivider Unknown 0,0 2x70");
    // Child 0 is the prompt area. The cast to a reference throws if child 1 is no button, which
    // fails the test.
    const auto& file = dynamic_cast<const ZendalLayoutButton&>(*m_toolbar.children()[1]);
    EXPECT_DOUBLE_EQ(file.longPressWait(), 5.0);
    EXPECT_EQ(m_toolbar.name(), L"FormTopToolbar");
}

TEST_F(TopToolbarTest, AnOpenColumnPickerBuildsNothingAndCode307Rebuilds) {
    makeTest(1, false);
    SetDataViewColumnChooserShown(true);
    EXPECT_TRUE(built(m_toolbar).empty());
    SetDataViewColumnChooserShown(false);
    // The dump is read directly afterwards, because built() would rebuild by itself and hide
    // whether code 307 did. The event id plays no part.
    m_toolbar.handleEvent(ZendalDataGuid(L"Anything"), 307, {}, {}, {}, {}, {});
    EXPECT_FALSE(DumpChildren(m_toolbar).empty());
}

TEST_F(TopToolbarTest, APendingMainLogErrorPaintsTheWholeToolbarRed) {
    // Surface and toolbar are new on each call, so no red is carried over from an earlier paint.
    // Pixel 199,49 is the last one of 200x50, the corner that a partly painted background would
    // miss.
    const auto background = [] {
        TestSurface surface(200, 50);
        J4VerticalTopToolbar toolbar(0, 0, 200, 50);
        toolbar.paintBackground(
            ZendalLayoutWindow::DeviceContext(new NimbralOSXPDeviceContext(surface.surface())));
        return surface.rgb(199, 49);
    };
    writeDataFile("Settings/Vantrel.ini", "[System]\r\nDisplayMainLogError=1\r\n");
    // The marker belongs to the process, so an error logged by an earlier test could still be
    // pending. It is cleared before the first paint and again at the end.
    ForgetMainLogErrorMarker();
    EXPECT_FALSE(MainLogErrorPending());
    EXPECT_NE(background(), 0xFF4040u);
    // This line in the main log is what sets the marker. Only then may the background turn red.
    WriteMainLog(L"EXCEPTION: for the marker");
    ASSERT_TRUE(MainLogErrorPending());
    EXPECT_EQ(background(), 0xFF4040u);
    ForgetMainLogErrorMarker();
}

} // namespace
