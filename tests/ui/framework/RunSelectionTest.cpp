/*
 * Checks the rules for selecting test runs and the toolbar controls that drive them, and also how
 * load icons and unit texts are derived. MemoryRuns replaces the real run list, and its string of
 * marks lets a test state the selection before and after as plain text. The controls find their
 * data through a ZendalInstanceSeam, whose Scoped object puts the test's own object in place. That
 * object must exist before the Scoped one and outlive it.
 */
#include "FrameworkStandReadout.h"
#include "FrameworkTestSupport.h"
#include "LayoutLoadCellButton.h"
#include "LayoutMultiSelButton.h"
#include "LayoutRunSelection.h"
#include "LayoutScopeUnitsDisplay.h"
#include "LayoutUnitsDisplay.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace {

// Runs held in memory; each run's marks as one letter: S selected, M multi-selected, - neither.
class MemoryRuns : public LayoutRunSelection {
public:
    explicit MemoryRuns(std::string marks, std::vector<std::wstring> batches = {})
        : m_marks(std::move(marks)), m_batches(std::move(batches)) {}
    int rowCount() const override { return static_cast<int>(m_marks.size()); }
    bool isSelected(int i) const override { return m_marks[i] == 'S'; }
    // A run has one letter, so it is never selected and multi-selected at once. Setting either
    // mark replaces the other, and switching either off leaves '-' whatever was there before.
    void setSelected(int i, bool on) override { m_marks[i] = on ? 'S' : '-'; }
    bool isMultiSelected(int i) const override { return m_marks[i] == 'M'; }
    void setMultiSelected(int i, bool on) override { m_marks[i] = on ? 'M' : '-'; }
    // Throws std::out_of_range if the test gave no batch name for the run, so batches are needed
    // only where the code under test asks for them.
    std::wstring materialBatchName(int i) const override { return m_batches.at(i); }
    // Only counts the calls, which lets a test check how often a control asks for a rebuild.
    void rebuildSelectionLists() override { ++m_rebuilds; }
    bool currentTestLacksCycles() const override { return m_lacksCycles; }

    std::string m_marks;
    std::vector<std::wstring> m_batches;
    int m_rebuilds = 0;
    bool m_lacksCycles = false;
};

TEST(RunSelection, MultiSelectRunsExtendsTheSelection) {
    struct Case {
        const char* before;
        bool fromSelected;
        bool stopAtNext;
        const char* after;
    };
    const Case cases[] = {
        {"-S---", true, false, "-SMMM"}, // every run after the selected one
        {"---S-", true, false, "MMMSM"}, // fewer than two added: everyone joins
        {"-S-S-", true, true, "-SMS-"},  // up to the next selected run
        {"SS---", true, true, "SSMMM"},  // none between: as if not stopping, then everyone joins
        {"-----", false, false, "SMMMM"},
    };
    for (const Case& walk : cases) {
        SCOPED_TRACE(walk.before);
        MemoryRuns runs(walk.before);
        // In the last case no run is selected at the start, and run 0 ends up as the selected one
        // with the rest joined to it.
        runs.multiSelectRuns(walk.fromSelected, walk.stopAtNext);
        EXPECT_EQ(runs.m_marks, walk.after);
    }
}

TEST(RunSelection, NewestBatchStopsAtTheFirstOtherBatch) {
    // The newest run is the last row. Its batch is "B" and the row before has "A", so nothing
    // joins it and the result is false.
    MemoryRuns mixed("---", {L"A", L"A", L"B"});
    EXPECT_FALSE(mixed.selectNewestBatchRuns());
    EXPECT_EQ(mixed.m_marks, "--S");

    MemoryRuns same("---", {L"A", L"A", L"A"});
    EXPECT_TRUE(same.selectNewestBatchRuns());
    EXPECT_EQ(same.m_marks, "MMS");

    // There is no last row to start from. Asking for a batch name here would throw, so the empty
    // list has to be caught first.
    MemoryRuns none("");
    EXPECT_FALSE(none.selectNewestBatchRuns());
}

class MultiSelButtons : public FrameworkTest {
protected:
    // Members are built in the order of their declaration, so m_runs is ready when its address is
    // handed over, and it is destroyed after m_useRuns.
    MultiSelButtons() : m_useRuns(&m_runs) {
        m_top = topWindow();
        m_button =
            SmartCountedPtr<LayoutMultiSelButton>(new LayoutMultiSelButton(L"MultiSel", 0, 0, 100, 40));
        m_top->addChild(m_button);
    }
    // The button is 100 wide, so x = 20 falls in its left half and x = 80 in its right half. A
    // click needs both the press and the release.
    void click(int x) {
        dispatch(press(x, 20));
        dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, 20));
    }

    MemoryRuns m_runs{"S--M"};
    ZendalInstanceSeam<LayoutRunSelection>::Scoped m_useRuns;
    SmartCountedPtr<ProbeWindow> m_top;
    SmartCountedPtr<LayoutMultiSelButton> m_button;
};

TEST_F(MultiSelButtons, LeftHalfTogglesTheModeAndClearsOnTheWayOff) {
    click(20);
    EXPECT_TRUE(m_runs.multiSelectMode());
    EXPECT_TRUE(m_host.messages().empty());
    click(20);
    EXPECT_FALSE(m_runs.multiSelectMode());
    // Leaving the mode clears the multi-selection of run 3 but keeps run 0 selected.
    EXPECT_EQ(m_runs.m_marks, "S---");
    ASSERT_EQ(m_host.messages().size(), 1u);
    EXPECT_EQ(m_host.messages()[0].id.text(), L"ClearTemporaryMarkers");
    // One rebuild for each of the two clicks, while the message was posted only when the mode went
    // off.
    EXPECT_EQ(m_runs.m_rebuilds, 2);
}

TEST_F(MultiSelButtons, RightHalfTurnsTheModeOnAndExtendsFromTheSelectedRun) {
    click(80);
    EXPECT_TRUE(m_runs.multiSelectMode());
    // Starting from "S--M", the runs after the selected run 0 are all joined.
    EXPECT_EQ(m_runs.m_marks, "SMMM");
}

TEST_F(MultiSelButtons, ScopeButtonSkipsCyclesForTestsWithout) {
    ZendalDataGuid current = L"ScopeTime";
    SmartCountedPtr<LayoutScopeUnitsDisplay> scope(
        new LayoutScopeUnitsDisplay(L"ScopeTime", 0, 50, 80, 30, &current, L"Graph"));
    // The modes are stepped through in this order after the button's own "ScopeTime", so cycles
    // come next unless they are skipped.
    scope->addMode(LayoutScopeUnitsDisplay::kScopeCycles, {});
    scope->addMode(L"ScopeDistance", {});
    m_top->addChild(scope);

    m_runs.m_lacksCycles = true;
    dispatch(press(10, 60));
    dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 10, 60));
    EXPECT_EQ(current.text(), L"ScopeDistance");

    // Put back to the first mode so that both presses start from the same place and differ only in
    // m_lacksCycles.
    current = L"ScopeTime";
    m_runs.m_lacksCycles = false;
    dispatch(press(10, 60));
    dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 10, 60));
    EXPECT_EQ(current.text(), L"ScopeCycles");
}

TEST(LoadCellButton, IconFollowsTheShareOfTheRangeWhateverTheSign) {
    struct Case {
        double load;
        int icon;
    };
    // The sign is dropped: -120 and 112.5 both give 532. NaN compares false with any number, and
    // it has to end at the same icon as the low load of 50.
    const Case cases[] = {{100.0, 533},
                          {-120.0, 532},
                          {50.0, 534},
                          {112.5, 532},
                          {std::numeric_limits<double>::quiet_NaN(), 534}};
    for (const Case& level : cases) {
        SCOPED_TRACE(level.load);
        EXPECT_EQ(LayoutLoadCellButton::iconForLoad(level.load), level.icon);
    }
}

class MillimetreReadout : public FrameworkStandReadout {
public:
    std::wstring displaySetting(const std::wstring& name) const override {
        return name == L"RateFlag" ? m_rate : std::wstring();
    }
    std::wstring unitOf(const std::wstring& name) const override {
        if (name == L"DistanceFlag")
            return L"mm";
        if (name == L"LoadFlag")
            return L"N";
        // A unit asked for under an unexpected name shows up as "?" in the text and fails the
        // comparison.
        return L"?";
    }
    std::wstring m_rate = L"RateSeconds";
};

class UnitsDisplays : public FrameworkTest {};

TEST_F(UnitsDisplays, BuildsItsTextFromTheDisplaySettings) {
    MillimetreReadout readout;
    ZendalInstanceSeam<FrameworkStandReadout>::Scoped useReadout(&readout);
    struct Case {
        const wchar_t* id;
        std::wstring text;
    };
    // Compound units are put together from the basic ones: "mm" and the rate setting give "mm/s",
    // "N" and "mm" give "N/mm". A formula has no unit, so its text is empty.
    const Case cases[] = {
        {L"AreaFlag", L"mm\u00B2"}, {L"VelocityFlag", L"mm/s"}, {L"LoadPerDistance", L"N/mm"},
        {L"LoadPerTime", L"N/s"},   {L"Formula", L""},          {L"LoadFlag", L"N"}};
    for (const Case& unit : cases) {
        LayoutUnitsDisplay display(unit.id, 0, 0, 50, 20);
        EXPECT_EQ(display.unitText(), unit.text);
    }
    // Only the rate setting changes, and the same id then gives "mm/min" instead of "mm/s".
    readout.m_rate = L"RateMinutes";
    EXPECT_EQ(LayoutUnitsDisplay(L"VelocityFlag", 0, 0, 50, 20).unitText(), L"mm/min");
}

} // namespace
