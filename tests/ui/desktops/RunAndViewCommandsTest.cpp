/*
 * Sends run, export, copy, print and toolbar commands to the desktop and checks the three places
 * where their effect shows: the posted messages, the popup stack and the run list. The commands
 * work on the global gKvTestPtr, which the fixture replaces for each test. Some commands work in
 * two steps: the first puts up a notice, and runTurns lets the queue move on before the popups are
 * counted. Time comes from a clock that the tests move by hand, and a timed notice closes in the
 * next animate call after its time has passed.
 */
#include "DesktopsTestSupport.h"

#include "FitAndPlace.h"
#include "HeldNotice.h"
#include "KvTest.h"
#include "PopupOutputData.h"
#include "PopupToolbarExtra.h"
#include "RunReportPrinter.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// Keeps the report's three flags.
class RecordingPrinter : public RunReportPrinter {
public:
    // Turns one report into a short text that can be compared in a single check. Each part after
    // the graph brings its own leading space, so a report of data alone reads " data". A batch
    // name adds " batch", which none of the expected texts contain, so an unexpected name fails
    // the test.
    void printRunReport(bool graph, bool data, bool flag, const std::wstring& batchName) override {
        m_reports.push_back(std::string(graph ? "graph" : "") + (data ? " data" : "") +
                            (flag ? " statistics" : "") + (batchName.empty() ? "" : " batch"));
    }
    std::vector<std::string> m_reports;
};

class RunCommandsFixture : public DesktopFixture {
protected:
    // The held notice and the current test are static or global, so they are renewed here, or one
    // test would start with the leftovers of another.
    void SetUp() override {
        DesktopFixture::SetUp();
        HeldNotice::reset();
        gKvTestPtr = MakeCounted<KvTest>();
    }
    void TearDown() override {
        HeldNotice::reset();
        DesktopFixture::TearDown();
    }
    // Appends a run numbered from 1 by its place in the list. A non-zero collapsed makes it a
    // batch row for the commands under test. The list and the caller share the same run, so a test
    // can read from its pointer what a command changed.
    KvRunPtr addRun(int selected, int multiSelected, int collapsed = 0) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->setRunNo(static_cast<std::int32_t>(gKvTestPtr->runs().size()) + 1);
        if (selected)
            run->setSelected(1);
        if (multiSelected)
            run->setMultiSelected(1);
        run->setCollapsed(collapsed);
        gKvTestPtr->runs().push_back(run);
        return run;
    }
    // The posts since the mark without the desktop parts' refresh notes.
    Texts postsSince(std::size_t mark) {
        // Only posts that equal this text exactly are dropped; a post with the same id and
        // arguments in brackets would stay in the list.
        Texts posts = postedSinceMark(mark);
        std::erase(posts, L"CoordinatorModeChange");
        return posts;
    }

    // Declared before the scope that installs it: members are destroyed in reverse order, so the
    // clock is uninstalled before this pointer lets go of it.
    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
};

// ---- Deleting runs ----

struct DeleteCase {
    const char* name;
    std::vector<int> selection; // per run: 0 none, 1 selected, 2 multi-selected, 3 a selected batch row
    const wchar_t* key;
    // The exact posts expected, with their arguments; an empty list means that the command asked
    // nothing.
    Texts posts;
    std::size_t runsLeft;
};

void PrintTo(const DeleteCase& deletion, std::ostream* out) {
    *out << deletion.name;
}

// A question carries the follow-up command as its fourth text, and nothing is deleted while it is
// open. That is why the rows that ask keep both runs. In TwoSelectedAsk one run is selected and
// the other multi-selected, so the two kinds count together.
std::vector<DeleteCase> DeleteCases() {
    const std::wstring selectedRuns =
        L"YesNo(DeleteSelRunsWarning,MessageYes,MessageNo,DeleteRunNoQuestions,)";
    const std::wstring batch = L"YesNo(DeleteBatchsConfirmation,MessageYes,MessageNo,DeleteRunNoQuestions,)";
    return {
        {"NoneSelected", {0, 0}, L"DeleteRun", {}, 2},
        {"OneSelectedGoesAtOnce", {0, 1}, L"DeleteRun", {}, 1},
        {"TwoSelectedAsk", {1, 2}, L"DeleteRun", {selectedRuns}, 2},
        {"ABatchRowAsksWhateverTheCount", {3, 0}, L"DeleteRun", {batch}, 2},
        {"AllRunsAsk",
         {0, 0},
         L"DeleteAllRuns",
         {L"YesNo(DeleteAllRunsWarning,MessageYes,MessageNo,DeleteAllRuns2,)"},
         2},
    };
}

class DeleteRunTest : public RunCommandsFixture, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteRunTest, AsksOrDeletes) {
    const DeleteCase& c = GetParam();
    // Code 3 sets both the selected and the collapsed flag. {3, 0} therefore has a single selected
    // row, yet it must ask, where {0, 1} deletes at once.
    for (const int selection : c.selection)
        addRun(selection == 1 || selection == 3, selection == 2, selection == 3 ? 1 : 0);
    const std::size_t mark = postMark();
    EXPECT_EQ(send(c.key), 6202);
    EXPECT_EQ(postsSince(mark), c.posts);
    EXPECT_EQ(gKvTestPtr->runs().size(), c.runsLeft);
}

INSTANTIATE_TEST_SUITE_P(Runs, DeleteRunTest, testing::ValuesIn(DeleteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The first loop has a test with an empty run list, the second has no test at all. In both, the
// delete commands must return their usual answer without putting up a question.
TEST_F(RunCommandsFixture, TheRunCommandsWithoutRunsOrTestDoNothingButRefresh) {
    for (const wchar_t* key : {L"DeleteAllRuns", L"DeleteRun", L"HideRun", L"ShowRuns"}) {
        const std::size_t mark = postMark();
        EXPECT_EQ(send(key), 6202) << Vantrel::Text::ToUtf8(key);
        EXPECT_TRUE(postsSince(mark).empty()) << Vantrel::Text::ToUtf8(key);
    }
    gKvTestPtr.reset();
    for (const wchar_t* key : {L"DeleteAllRuns", L"DeleteAllRuns2", L"TbCopy", L"TbExportRun2"}) {
        const std::size_t mark = postMark();
        EXPECT_NO_THROW(EXPECT_EQ(send(key), 6202)) << Vantrel::Text::ToUtf8(key);
        EXPECT_TRUE(postsSince(mark).empty()) << Vantrel::Text::ToUtf8(key);
    }
}

// The flag reads the other way round from its name: 1 marks a hidden run, and ShowRuns sets it
// back to 0.
TEST_F(RunCommandsFixture, ShowRunsBringsBackTheHiddenRunsButNotABatchRow) {
    const KvRunPtr hidden = addRun(0, 0);
    hidden->setVisible(1);
    const KvRunPtr batchRow = addRun(0, 0, 1);
    batchRow->setVisible(1);
    send(L"ShowRuns");
    EXPECT_EQ(hidden->visible(), 0);
    EXPECT_EQ(batchRow->visible(), 1);
}

// ---- Notices of the two-step commands ----

TEST_F(RunCommandsFixture, TheRawExportWithoutASelectedRunExportsNothingAndStillClosesItsNotice) {
    addRun(0, 0);
    send(L"TbExportRawData");
    runTurns(1);
    ASSERT_EQ(popupCount(), 1u) << "the notice";
    // The second step is sent by hand here. It has no run to export, but it must still take down
    // the notice of the first step.
    EXPECT_EQ(send(L"TbExportRawData2"), 6202);
    EXPECT_EQ(popupCount(), 0u);
}

// The copy's notice stays two seconds by the frame's clock: the command returns at once (the test's clock
// never moves by itself, so a wait would never end) and a frame after the time closes that very notice.
TEST_F(RunCommandsFixture, TheCopyNoticeStaysTwoSecondsWithoutHoldingAFrame) {
    addRun(1, 0);
    send(L"TbCopy");
    runTurns(1);
    ASSERT_EQ(popupCount(), 1u);
    const SmartCountedPtr<ZendalLayoutWindow> notice = m_product.popups().newest();
    EXPECT_EQ(send(L"TbCopy2"), 6202);
    // A newer popup now lies on top of the notice, so closing whatever is newest would remove the
    // wrong window.
    send(L"QuickError", {L"later"});
    ASSERT_EQ(popupCount(), 2u);
    // The clock counts in milliseconds. 1999 is one short of the limit, and the single step
    // further down reaches 2000 exactly.
    m_clock->m_now += 1999;
    m_desktop->animate();
    EXPECT_EQ(popupCount(), 2u) << "still within its two seconds";
    m_clock->m_now += 1;
    m_desktop->animate();
    ASSERT_EQ(popupCount(), 1u);
    EXPECT_NE(m_product.popups().newest(), notice) << "the newer popup stays";
}

// ---- Printing ----

struct PrintCase {
    const wchar_t* mode;
    const char* report;
};

class PrintTest : public RunCommandsFixture, public testing::WithParamInterface<PrintCase> {};

// Comparing with a list of one report checks the content and also that the command printed exactly
// once. The recording printer leaves popups alone, so here the notice goes by the clock.
TEST_P(PrintTest, TheBigCentreModeChoosesWhatIsPrinted) {
    RecordingPrinter printer;
    const ZendalInstanceSeam<RunReportPrinter>::Scoped usePrinter(&printer);
    setBigCenterMode(GetParam().mode);
    send(L"Print");
    runTurns(3);
    EXPECT_EQ(printer.m_reports, std::vector<std::string>{GetParam().report});
    EXPECT_EQ(popupCount(), 1u) << "the notice stays its second";
    m_clock->m_now += 1000;
    m_desktop->animate();
    EXPECT_EQ(popupCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintTest,
                         testing::Values(PrintCase{L"DataView", " data"},
                                         PrintCase{L"Zodi-GraphsView", "graph"},
                                         PrintCase{L"DataAndSigmaView", " data statistics"},
                                         PrintCase{L"GraphAndDataAndSigmaView", "graph data statistics"}));

// ---- Popup toolbars ----

TEST_F(RunCommandsFixture, FitAndPlacePlacesByThePointAndKeepsClearOfTheEdges) {
    // The window is sized around its child plus the margins: 10 + 64 + 10 is 84 wide and 10 + 70 +
    // 18 is 98 high. Half of that width gives the 42 used for centring.
    const ZendalLayoutWindow::Window window(new ZendalLayoutWindow(0, 0, 10, 10, L""));
    window->addChild(ZendalLayoutWindow::Window(new ZendalLayoutWindow(10, 10, 64, 70, L"")));
    ZendalLayoutWindow& toolbar = *window;
    // Centred below (332, 49): 20 pixels below the point.
    FitAndPlace(toolbar, 10, 18, static_cast<int>(ToolbarPlacement::kCentredBelow), 332, 49);
    EXPECT_EQ(toolbar.width(), 84);
    EXPECT_EQ(toolbar.height(), 98);
    EXPECT_EQ(toolbar.x(), 332 - 42);
    EXPECT_EQ(toolbar.y(), 69);
    // Centred above (132, 901): its bottom 20 pixels above the point.
    FitAndPlace(toolbar, 10, 18, static_cast<int>(ToolbarPlacement::kCentredAbove), 132, 901);
    EXPECT_EQ(toolbar.x(), 90);
    EXPECT_EQ(toolbar.y() + toolbar.height(), 881);
    // Near the corner: never closer than 18 pixels to the left or the top.
    FitAndPlace(toolbar, 10, 18, static_cast<int>(ToolbarPlacement::kCentredAbove), 10, 5);
    EXPECT_EQ(toolbar.x(), 18);
    EXPECT_EQ(toolbar.y(), 18);
    // This placement puts the right edge 20 pixels past the point, at 320, and the top 10 pixels
    // below it.
    FitAndPlace(toolbar, 10, 18, static_cast<int>(ToolbarPlacement::kEndingBelow), 300, 49);
    EXPECT_EQ(toolbar.x(), 300 - 84 + 20);
    EXPECT_EQ(toolbar.y(), 59);
}

TEST_F(RunCommandsFixture, AToolbarOpenedWhileTheOutputToolbarIsOpenClosesItAndOpensNothing) {
    // The fourth and fifth texts carry the button's position. An x of 100 puts the toolbar's
    // centre at 132, which is 32 to the right.
    EXPECT_EQ(send(L"OutputData", {L"", L"", L"", L"100", L"900"}), 6200);
    ASSERT_EQ(popupCount(), 1u);
    EXPECT_NE(dynamic_cast<PopupOutputData*>(m_product.popups().newest().get()), nullptr);
    // Centred on the button's point (its height slides in from above, so only x stays put).
    EXPECT_EQ(m_product.popups().newest()->x() + m_product.popups().newest()->width() / 2, 132);
    send(L"ExtraToolbar", {L"", L"", L"", L"300", L"0"});
    EXPECT_EQ(popupCount(), 0u);
    send(L"ExtraToolbar", {L"", L"", L"", L"300", L"0"});
    ASSERT_EQ(popupCount(), 1u);
    EXPECT_NE(dynamic_cast<PopupToolbarExtra*>(m_product.popups().newest().get()), nullptr);
}

// ShowGraphInfo answers 6202 whether it is refused or opens its popup, so the popup count is what
// tells the two apart.
TEST_F(RunCommandsFixture, TheInformationPopupsAreRefusedWhileATestRuns) {
    gKvTestPtr->setRunning(true);
    EXPECT_EQ(send(L"ShowGraphInfo"), 6202);
    EXPECT_EQ(send(L"File", {L"", L"", L"", L"10", L"0"}), 6200);
    EXPECT_EQ(popupCount(), 0u);
    gKvTestPtr->setRunning(false);
    EXPECT_EQ(send(L"ShowGraphInfo"), 6202);
    EXPECT_EQ(popupCount(), 1u);
}

} // namespace
