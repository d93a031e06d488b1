/*
 * Drives the run list's selection, display and corner button and checks the outcome against short
 * strings of marks. The fixture gives each test a fresh global test object; makeRuns turns a mark
 * string into runs, the case acts on m_runs directly or through a list window or header view, and
 * marks() reads the runs back as a string to compare. Views that look the manager up for
 * themselves reach m_runs through a scoped instance seam. Rows are counted over the shown runs, so
 * a change of runs or collapse states has to be followed by rebuildShownRuns before a row is used.
 */
#include "RunManager.h"
#include "CoordinatorTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "GoldenImage.h"
#include "InstallRunViews.h"
#include "NimbralOSXPDeviceContext.h"
#include "RunListSelection.h"
#include "RunSelectionListView.h"
#include "RunViewsAccess.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutListWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A run's marks in a case: '.' none, 'S' selected, 'M' selected among several.
char MarkOf(const KvRun& run) {
    // Selected wins: a run carrying both flags reads 'S', so a mark string cannot tell that case
    // apart.
    if (run.isSelected())
        return 'S';
    return run.isMultiSelected() ? 'M' : '.';
}

// The current test's runs numbered 1..n, each with the material batch of its letter in `batches` ('-'
// for none), and a run list with nothing of its own installed.
class RunManagerTest : public CoordinatorFixture {
protected:
    // The base is set up first and the empty test object comes after it; makeRuns dereferences
    // gKvTestPtr without a check.
    void SetUp() override {
        CoordinatorFixture::SetUp();
        gKvTestPtr = MakeCounted<KvTest>();
    }
    // The view slots and the two row functions are static, so what one test installs would still
    // answer in the next. They are emptied before the base fixture is taken down.
    void TearDown() override {
        RunViewsAccess::slots() = {};
        CoordinatorHost::setRunRowCounter({});
        CoordinatorHost::setRunRowSelector({});
        CoordinatorFixture::TearDown();
    }

    // Replaces the runs of the current test. A batch string shorter than the marks leaves the
    // remaining runs without a batch; "S.." with "aab" makes three runs, the first selected, the
    // first two in batch a and the third in b.
    void makeRuns(const std::string& marks, const std::string& batches = {}) {
        gKvTestPtr->runs().clear();
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const KvRunPtr run = MakeCounted<KvRun>();
            // Added before the number is set, because a run without this coefficient is listed as
            // 0.
            run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
            run->setRunNo(static_cast<std::int32_t>(i + 1));
            if (i < batches.size() && batches[i] != '-')
                run->getMaterialBatchCoefficient(true)->valueHolder()->fromWideString(
                    std::wstring(1, batches[i]));
            // Marks other than 'S' and 'M' set no flag, which is how '.' works.
            if (marks[i] == 'S')
                run->setSelected(1);
            if (marks[i] == 'M')
                run->setMultiSelected(1);
            gKvTestPtr->runs().push_back(run);
        }
        // Row counts and row numbers follow the shown runs, so the new runs need this before a
        // click or a cell is tried.
        gKvTestPtr->rebuildShownRuns();
    }
    // Reads every run of the test and not just the shown ones, so the members hidden behind a
    // summary row appear in the result as well.
    std::string marks() const {
        std::string text;
        for (const KvRunPtr& run : gKvTestPtr->runs())
            text += MarkOf(*run);
        return text;
    }

    RunManager m_runs;
};

// Calls cellClicked directly with the wanted state. At most one run is 'S' afterwards: a newly
// selected run takes that place, and when the selected run is cleared, a multi-selected one moves
// up.
TEST_F(RunManagerTest, AClickTogglesTheRunAndKeepsTheSelectionRules) {
    struct Case {
        const char* name;
        std::string before;
        std::string batches;
        std::string collapsed; // a run's collapse state digit, '0' when not given
        bool multiSelect;
        int row;
        int newState;
        std::string after;
    };
    // In "S.M." with row 3 clicked, run 1 turns from 'S' to 'M', run 3 keeps its 'M' and run 4
    // becomes 'S', giving "M.MS". With the states "1220", row 0 stands for runs 1 to 3, so
    // clearing it in "SMMM" empties all three and promotes run 4, giving "...S".
    const std::vector<Case> cases = {
        {"a click leaves one selected run", "SM.M", "", "", false, 2, 1, "..S."},
        {"in multiple selection the selected one steps aside", "S...", "", "", true, 2, 1, "M.S."},
        {"only the first selected run steps aside", "S.M.", "", "", true, 3, 1, "M.MS"},
        {"deselecting promotes the last multi-selected run", "MMS.", "", "", false, 2, 0, "MS.."},
        {"deselecting without others leaves none", "..S.", "", "", false, 2, 0, "...."},
        {"a summary row selects its batch", "....", "aaab", "1220", false, 0, 1, "SMM."},
        {"deselecting a summary row clears its batch", "SMMM", "aaab", "1220", false, 0, 0, "...S"},
        {"a row outside the shown runs changes nothing", "S...", "", "", false, 9, 1, "S..."},
    };
    for (const Case& c : cases) {
        makeRuns(c.before, c.batches);
        for (std::size_t i = 0; i < c.collapsed.size(); ++i)
            gKvTestPtr->runs()[i]->setCollapsed(c.collapsed[i] - '0');
        // makeRuns rebuilt the shown runs before the collapse states were set, so a second rebuild
        // is needed for them to count.
        gKvTestPtr->rebuildShownRuns();
        // Sets the mode and leaves the marks alone. The case "MMS." relies on it: with the mode
        // off its 'M' runs must still be there for one to be promoted.
        m_runs.storeMultiSelect(c.multiSelect);
        const std::int32_t changes = m_runs.changeMarker();
        const std::size_t mark = postMark();
        m_runs.cellClicked(0, c.row, c.newState);
        EXPECT_EQ(marks(), c.after) << c.name;
        // A click on a listed row raises the marker by exactly one and posts exactly these two
        // messages in this order, even when a summary row changes three runs at once.
        if (c.row < m_runs.rowCount()) {
            EXPECT_EQ(m_runs.changeMarker(), changes + 1) << c.name;
            EXPECT_EQ(postedSince(mark),
                      (std::vector<std::wstring>{L"ClearTemporaryMarkers", L"DoneCoefDefinition"}))
                << c.name;
        }
    }
}

// Here the new state is not passed in: the window works it out from the clicked row, so a press on
// the selected run clears it and one on another run selects it.
TEST_F(RunManagerTest, AClickInTheListWindowTogglesTheClickedRun) {
    struct Case {
        const char* name;
        std::string before;
        bool multiSelect;
        int row;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"a click selects an unselected run", "S..", false, 2, "..S"},
        {"a click deselects the selected run", "S..", false, 0, "..."},
        {"deselecting promotes the multi-selected run", "MS.", true, 1, "S.."},
        {"in multiple selection a click adds the run", "MS.", true, 2, "MMS"},
    };
    const SmartCountedPtr<ZendalLayoutListWindow> list(new ZendalLayoutListWindow(0, 0, 200, 400, &m_runs));
    for (const Case& c : cases) {
        makeRuns(c.before);
        m_runs.storeMultiSelect(c.multiSelect);
        // Aims at the middle of the row, clear of its borders. Row 2 is hit at two row heights
        // plus half of one.
        const int y = c.row * m_runs.rowHeight() + m_runs.rowHeight() / 2;
        // The click is a press and a release at the same point, and both are sent before the marks
        // are read.
        list->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 50, y), nullptr);
        list->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 50, y), nullptr);
        EXPECT_EQ(marks(), c.after) << c.name;
    }
}

// Switches the mode off once through the corner button and once through setMultiSelect, and
// expects the same outcome: "MSM." keeps just its selected run.
TEST_F(RunManagerTest, SwitchingMultipleSelectionOffDropsEveryMultiSelection) {
    ZendalInstanceSeam<RunManager>::Scoped useRuns(&m_runs);
    ZendalInstanceSeam<LayoutHost>::Scoped useHost(&m_product);
    RunSelectionListView view;
    for (const bool byCornerButton : {true, false}) {
        makeRuns("MSM.");
        m_runs.storeMultiSelect(true);
        // Both flags are cleared first, since a flag left over from making the runs would let the
        // checks below pass without the switch setting it.
        gKvTestPtr->setStatisticsDirty(false);
        gKvTestPtr->setGraphsDirty(false);
        const std::size_t mark = postMark();
        if (byCornerButton)
            view.setHeaderExtraWidth(10);
        else
            m_runs.setMultiSelect(false);
        EXPECT_FALSE(m_runs.multiSelect());
        EXPECT_EQ(marks(), ".S..") << byCornerButton;
        EXPECT_TRUE(gKvTestPtr->statisticsDirty()) << byCornerButton;
        EXPECT_TRUE(gKvTestPtr->graphsDirty()) << byCornerButton;
        const std::vector<std::wstring> posted = postedSince(mark);
        // Looks for the one message among those posted, so further messages from either way of
        // switching do not matter.
        EXPECT_NE(std::find(posted.begin(), posted.end(), L"ClearTemporaryMarkers"), posted.end())
            << byCornerButton;
    }
    // Switching on keeps the runs as they are.
    makeRuns("MS..");
    m_runs.storeMultiSelect(false);
    view.setHeaderExtraWidth(10);
    EXPECT_TRUE(m_runs.multiSelect());
    EXPECT_EQ(marks(), "MS..");
}

// Runs reached by the walk become selected, not multi-selected, so several 'S' stand side by side
// afterwards.
TEST_F(RunManagerTest, ExtendingTheSelectionWalksFromTheFirstSelectedRun) {
    struct Case {
        std::string before;
        bool fromSelected;
        bool stopAtSelected;
        std::string after;
    };
    // ".S.S." starts at run 2, fills run 3 and stops at run 4. With no selected run to start from,
    // the whole list is taken. Without the stop, "...S." also takes the runs before its start,
    // while ".S..." leaves run 1 alone.
    const std::vector<Case> cases = {
        {".S.S.", true, true, ".SSS."},  {"...S.", true, false, "SSSSS"}, {".....", true, true, "SSSSS"},
        {".S...", true, false, ".SSSS"}, {"S", true, false, "S"},         {"..", false, false, "SS"},
    };
    for (const Case& c : cases) {
        makeRuns(c.before);
        m_runs.extendSelection(c.fromSelected, c.stopAtSelected);
        EXPECT_EQ(marks(), c.after) << c.before << " " << c.fromSelected << c.stopAtSelected;
    }
}

TEST_F(RunManagerTest, CellsShowTheRunNumberAndTheRunsStateInColour) {
    makeRuns("S..");
    // A negative run number is listed with a T in front, so -2 reads "T-2".
    gKvTestPtr->runs()[0]->setRunNo(-2);
    gKvTestPtr->runs()[2]->coefficients().clear();
    EXPECT_EQ(m_runs.rowCount(), 3);
    EXPECT_EQ(m_runs.cellText(0, 0, 0), L"T-2");
    EXPECT_EQ(m_runs.cellText(0, 1, 0), L"2");
    EXPECT_EQ(m_runs.cellText(0, 2, 0), L"0") << "a run without a run-number coefficient";
    const auto rgb = [](const ListViewColour& colour) {
        return std::vector<std::int32_t>{colour.m_red, colour.m_green, colour.m_blue};
    };
    // Text is white on a selected run and black on another. A warning turns the black to orange,
    // and a failed tolerance turns the selected run's white to a light red.
    EXPECT_EQ(rgb(m_runs.cellTextColour(0, 0)), (std::vector<std::int32_t>{255, 255, 255}));
    EXPECT_EQ(rgb(m_runs.cellTextColour(0, 1)), (std::vector<std::int32_t>{0, 0, 0}));
    gKvTestPtr->runs()[1]->coefficients().front()->setWarnTolerances(true);
    EXPECT_EQ(rgb(m_runs.cellTextColour(0, 1)), (std::vector<std::int32_t>{255, 126, 0}));
    gKvTestPtr->runs()[0]->coefficients().front()->setPassTolerances(false);
    EXPECT_EQ(rgb(m_runs.cellTextColour(0, 0)), (std::vector<std::int32_t>{255, 128, 128}));
    EXPECT_EQ(rgb(m_runs.highlightColour(0, 0)), (std::vector<std::int32_t>{166, 166, 255}));
    EXPECT_EQ(rgb(m_runs.highlightColour(0, 1)), (std::vector<std::int32_t>{192, 192, 192}));
    EXPECT_THROW(m_runs.cellText(0, 3, 0), BaseException) << "a row that is no shown run";

    // Without a test the reading calls give empty answers, whereas a click or an extension throws.
    // This differs from the row past the end above, where cellText itself throws.
    gKvTestPtr.reset();
    EXPECT_EQ(m_runs.rowCount(), 0);
    EXPECT_EQ(m_runs.cellText(0, 0, 0), L"");
    EXPECT_EQ(m_runs.selectedRunIndex(), -1);
    EXPECT_FALSE(m_runs.selectedRun());
    EXPECT_THROW(m_runs.cellClicked(0, 0, 1), BaseException);
    EXPECT_THROW(m_runs.extendSelection(true, true), BaseException);
}

TEST_F(RunManagerTest, MembersOfACollapsingBatchHideOnePaintApart) {
    makeRuns("....");
    // States 1 and 0 keep their rows. State 3 is one paint away from hiding and state 4 two, so
    // the count goes 4, 3, 2 and then stays.
    const std::vector<std::int32_t> states = {1, 3, 4, 0};
    for (std::size_t i = 0; i < states.size(); ++i)
        gKvTestPtr->runs()[i]->setCollapsed(states[i]);
    gKvTestPtr->rebuildShownRuns();
    EXPECT_EQ(m_runs.rowCount(), 4);
    m_runs.paintFinished();
    EXPECT_EQ(m_runs.rowCount(), 3) << "the member of state 3 hides after one paint";
    m_runs.paintFinished();
    EXPECT_EQ(m_runs.rowCount(), 2);
    m_runs.paintFinished();
    EXPECT_EQ(m_runs.rowCount(), 2);
}

TEST_F(RunManagerTest, AFailedSelectedSummaryRowIsCrossedAndShowsASwatchForEachMember) {
    makeRuns("S..", "aab");
    gKvTestPtr->runs()[0]->setCollapsed(1);
    gKvTestPtr->runs()[1]->setCollapsed(2);
    gKvTestPtr->runs()[0]->setError(true, L"", L"", L"broken", __FILE__, __LINE__);
    // The second and third numbers come back as green and blue: 200 is 0xC8, hence the pixels
    // 0x00C800 and 0x0000C8 expected below.
    gKvTestPtr->runs()[0]->appliedColour() = {0, 200, 0, 0, 0};
    gKvTestPtr->runs()[1]->appliedColour() = {0, 0, 200, 0, 0};
    gKvTestPtr->rebuildShownRuns();
    TestSurface surface(120, 80);
    const SmartCountedPtr<NimbralOSXPDeviceContext> dc(new NimbralOSXPDeviceContext(surface.surface()));
    // The cell 10..110 by 10..70, shifted 5 to the left by the scroll offset.
    m_runs.drawCell(SmartCountedPtr<NimbralOSDeviceContext>(dc), 1, 0, -5, 0, 15, 10, 115, 70, {}, 1.0);
    // Cairo may still hold back drawing, so it is flushed before pixels are read.
    cairo_surface_flush(surface.surface());
    EXPECT_TRUE(surface.rgb(60, 70) < 0x808080u || surface.rgb(60, 69) < 0x808080u) << "the bottom line";
    EXPECT_EQ(surface.rgb(102, 16), 0x00C800u) << "the selected run's own swatch";
    EXPECT_EQ(surface.rgb(102, 25), 0x0000C8u) << "its batch member's swatch, 5 pixels lower";
    // Along both diagonals, red stands out of the white.
    const auto reddish = [&surface](int x, int y) {
        // White fails on its green of 255 and the selection blue (166, 166, 255) on its red, so
        // only the cross's colour passes.
        const std::uint32_t rgb = surface.rgb(x, y);
        return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) < 200;
    };
    // x = 35 lies a quarter of the way across the cell 10..110. A quarter of the height 60 is 15,
    // so the diagonals pass at 10 + 15 = 25 and 70 - 15 = 55; a pixel either side is allowed for.
    EXPECT_TRUE(reddish(35, 25) || reddish(35, 24) || reddish(35, 26)) << "the cross";
    EXPECT_TRUE(reddish(35, 55) || reddish(35, 54) || reddish(35, 56)) << "the cross";
}

TEST_F(RunManagerTest, TheCornerButtonSwitchesTheModeOrWidensTheSelectionByTheSelectedCount) {
    ZendalInstanceSeam<RunManager>::Scoped useRuns(&m_runs);
    RunListSelection selection;
    ZendalInstanceSeam<LayoutRunSelection>::Scoped useSelection(&selection);
    RunSelectionListView view;
    makeRuns("S...");
    view.setHeaderExtraWidth(10);
    EXPECT_TRUE(m_runs.multiSelect());
    // 35 still counts as the left half and 36, used below, as the right, so the two values pin the
    // border between them.
    view.setHeaderExtraWidth(35);
    EXPECT_FALSE(m_runs.multiSelect()) << "the left half twice returns to the starting mode";
    EXPECT_EQ(marks(), "S...");

    struct Case {
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"S...", "SMMM"}, // one selected: widened from it to the end
        {"S.S.", "SMS."}, // two: widened up to the next selected run
        {"....", "SMMM"}, // none: every run
        {"SSS.", "SSSM"}, // three: every run
    };
    for (const Case& c : cases) {
        makeRuns(c.before);
        // Switching the mode off drops multi-selection, but these cases hold none, so the marks
        // survive. The case of two selected runs starts with the mode on; all four must end with
        // it on.
        m_runs.setMultiSelect(c.before == "S.S.");
        const std::int32_t changes = m_runs.changeMarker();
        view.setHeaderExtraWidth(36);
        EXPECT_TRUE(m_runs.multiSelect()) << c.before;
        EXPECT_EQ(marks(), c.after) << c.before;
        EXPECT_GT(m_runs.changeMarker(), changes) << c.before;
    }
}

TEST_F(RunManagerTest, TheViewHeightDragPostsTheGraphsNewHeight) {
    RunSelectionListView view;
    const std::size_t mark = postMark();
    view.headerDragged(-42);
    // Stops the test when nothing was posted, since back() below needs a message to return.
    ASSERT_EQ(postedSince(mark), (std::vector<std::wstring>{L"ChangeDesktopLayoutStartY"}));
    const auto& message = m_product.messages().back();
    EXPECT_EQ(message->text(0), L"DesktopGraphViewHeight");
    EXPECT_EQ(message->text(1), L"1");
    EXPECT_EQ(message->text(2), L"-42");
}

TEST_F(RunManagerTest, TheInstalledRunListAnswersTheSeamsBelow) {
    ZendalInstanceSeam<RunManager>::Scoped useRuns(&m_runs);
    InstallRunViews();
    // A multi-selected run is not the selected one, so the index asked for below is -1 despite the
    // mark.
    makeRuns("..M");
    RunViewsAccess& views = RunViewsAccess::current();
    EXPECT_EQ(views.selectedRunIndex(), -1);
    EXPECT_EQ(&views.runListView(), static_cast<ZendalListView*>(&m_runs));
    // This host is given no row functions of its own; its answers come from the ones installed for
    // all hosts.
    CoordinatorHost plainHost;
    EXPECT_EQ(plainHost.runRowCount(), 3);
    // Rows count from 0, so row 1 is run 2. The mode is off, so the mark on run 3 goes as well.
    plainHost.selectRunRow(1);
    EXPECT_EQ(marks(), ".S.");
    EXPECT_EQ(views.selectedRunIndex(), 1);
    EXPECT_EQ(views.selectedRun(), gKvTestPtr->runs()[1]);
    EXPECT_FALSE(views.markersFlag());
    m_runs.setMultiSelect(true);
    EXPECT_TRUE(views.markersFlag());
    const std::int32_t changes = m_runs.changeMarker();
    views.raiseRunListChangeCounter();
    EXPECT_EQ(m_runs.changeMarker(), changes + 1);
}

} // namespace
