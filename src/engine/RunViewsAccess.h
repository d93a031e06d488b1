#pragma once

#include "KvRun.h"
#include "ZendalListView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KvTest;

// What the test's run bookkeeping, the graph pane, the desktop, printing and statistics ask of the run
// views above this folder: the run list (the selected run, its rows, its markers flag and its change
// counter), the data-view model (its cells, its change counter and its batch rows) and the graph tools
// that recompute on the selected run. Each owner above fills its own operations at start-up (`slots`);
// an operation without its slot answers the default here: the run list's rows are the test's runs, the
// selected run the first one with its selection mark, the data view has no columns and there are no
// tools. GUI thread only.
class RunViewsAccess {
public:
    RunViewsAccess() = default;
    RunViewsAccess(const RunViewsAccess&) = delete;
    RunViewsAccess& operator=(const RunViewsAccess&) = delete;
    virtual ~RunViewsAccess();

    // The operations the run views fill at start-up, one slot each; an empty slot keeps the default.
    struct Slots {
        std::function<KvRunPtr()> selectedRun;
        std::function<std::int32_t()> selectedRunIndex;
        std::function<bool()> markersFlag;
        std::function<void(KvTest&, std::int32_t)> selectRow;
        std::function<void()> raiseRunListChangeCounter;
        std::function<ZendalListView&()> runListView;
        std::function<void()> raiseDataViewChangeCounter;
        std::function<std::int32_t()> dataViewColumnCount;
        std::function<std::wstring(std::int32_t, std::int32_t, std::int32_t)> dataViewCellText;
        std::function<std::int32_t(std::int32_t, std::int32_t)> dataViewCellLineCount;
        std::function<bool(const KvRunPtr&)> toggleBatchRow;
        std::function<ZendalListView&()> dataListView;
        std::function<ZendalListView&()> statisticsListView;
        std::function<ZendalListView&()> toleranceListView;
        std::function<std::vector<KvCoefficientPtr>()> toleranceViewCoefficients;
        std::function<void(KvTest&)> computeToolsOnSelectedRun;
    };
    static Slots& slots();

    // ---- Run list ----
    // The run carrying the selection mark, first in the test's run order; empty without a current test
    // or such a run.
    virtual KvRunPtr selectedRun() const;
    // That run's index in the test's runs; -1 without a current test or such a run.
    virtual std::int32_t selectedRunIndex() const;
    // The current test's runs with either selection mark; 0 without a current test.
    virtual std::int32_t countSelectedRuns() const;
    // The n-th run (from 1, in run order) with the mark selected among several; empty when there are
    // fewer, for n below 1 and without a current test.
    virtual KvRunPtr nthMultiSelectedRun(std::int32_t n) const;
    // Set while the operator marks runs in the list (its multiple-selection mode).
    virtual bool markersFlag() const;
    // Every row deselected: no run of the test keeps a selection flag.
    virtual void deselectAllRows(KvTest& test);
    // The shown run at `row` becomes the one selected run; nothing out of range.
    virtual void selectRow(KvTest& test, std::int32_t row);
    virtual void raiseRunListChangeCounter();
    // The run list shows the test's runs afresh (a test start): it reads its rows from the test on every
    // paint, so raising its change counter is what makes it rebuild them.
    virtual void refreshRunList() { raiseRunListChangeCounter(); }

    // ---- Data-view model ----
    virtual void raiseDataViewChangeCounter();
    virtual std::int32_t dataViewColumnCount() const;
    // The text of one line of a cell; `row` is the run's index in the test's runs.
    virtual std::wstring dataViewCellText(std::int32_t column, std::int32_t row, std::int32_t line) const;
    virtual std::int32_t dataViewCellLineCount(std::int32_t column, std::int32_t row) const;
    // Expands the run's collapsed batch row, else collapses its batch into one row.
    virtual bool toggleBatchRow(const KvRunPtr& run);

    // ---- The list views the list windows show: rows and columns of each view ----
    // Until the run views are installed, each is a view without rows.
    virtual ZendalListView& statisticsListView();
    virtual ZendalListView& runListView();
    virtual ZendalListView& dataListView();
    virtual ZendalListView& toleranceListView();

    // ---- Graph pane ----
    // Every visual tool of the test's annotations recomputes on the selected run.
    virtual void computeToolsOnSelectedRun(KvTest& test);

    // ---- The run list's range marks and the tolerance view ----
    // The two marks of a range of runs; by default the run's own selection and multi-selection flags.
    virtual bool hasFirstRangeMark(const KvRun& run) const { return run.isSelected() != 0; }
    virtual bool hasSecondRangeMark(const KvRun& run) const { return run.isMultiSelected() != 0; }
    virtual void clearRangeMarks(KvRun& run) { run.clearSelection(); }
    // The coefficient of each row of the tolerance view (one row per run and tolerance coefficient);
    // none until the run views are installed.
    virtual std::vector<KvCoefficientPtr> toleranceViewCoefficients() const;

    // A test double first (ZendalInstanceSeam), else the one whose operations answer through `slots`.
    static RunViewsAccess& current();

private:
    static ZendalListView& emptyListView();
};
