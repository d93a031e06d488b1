#pragma once

#include "KvRun.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>
#include <vector>

class KvTest;

// What the test's run bookkeeping asks of the run views and the graph pane above this folder: the run
// list (its rows, its markers flag and its change counter), the data-view model (its cells, its change
// counter and its batch rows) and the graph tools that recompute on the selected run. The run views
// install their implementation at start-up; until then the run list's rows are the test's runs, the
// data view has no columns and there are no tools. GUI thread only.
class RunViewsAccess {
public:
    RunViewsAccess() = default;
    RunViewsAccess(const RunViewsAccess&) = delete;
    RunViewsAccess& operator=(const RunViewsAccess&) = delete;
    virtual ~RunViewsAccess();

    // ---- Run list ----
    // Set while the operator marks runs in the list.
    virtual bool markersFlag() const { return false; }
    // Every row deselected: no run of the test keeps a selection flag.
    virtual void deselectAllRows(KvTest& test);
    // The shown run at `row` becomes the one selected run; nothing out of range.
    virtual void selectRow(KvTest& test, std::int32_t row);
    virtual void raiseRunListChangeCounter() {}
    // The run list shows the test's runs afresh (a test start).
    virtual void refreshRunList() {}

    // ---- Data-view model ----
    virtual void raiseDataViewChangeCounter() {}
    virtual std::int32_t dataViewColumnCount() const { return 0; }
    // The text of one line of a cell; `row` is the run's index in the test's runs.
    virtual std::wstring dataViewCellText(std::int32_t /*column*/, std::int32_t /*row*/,
                                          std::int32_t /*line*/) const {
        return {};
    }
    virtual std::int32_t dataViewCellLineCount(std::int32_t /*column*/, std::int32_t /*row*/) const {
        return 1;
    }
    // Expands the run's collapsed batch row, else collapses its batch into one row.
    virtual bool toggleBatchRow(const KvRunPtr& /*run*/) { return false; }

    // ---- The list views the list windows show: rows and columns of each view ----
    // Until the run views are installed, each is a view without rows.
    virtual ZendalListView& statisticsListView() { return emptyListView(); }
    virtual ZendalListView& runListView() { return emptyListView(); }
    virtual ZendalListView& dataListView() { return emptyListView(); }
    virtual ZendalListView& toleranceListView() { return emptyListView(); }

    // ---- Graph pane ----
    // Every visual tool of the test's annotations recomputes on the selected run.
    virtual void computeToolsOnSelectedRun(KvTest& /*test*/) {}

    // ---- The run list's range marks and the tolerance view ----
    // The two marks of a range of runs; by default the run's own selection and multi-selection flags.
    virtual bool hasFirstRangeMark(const KvRun& run) const { return run.isSelected() != 0; }
    virtual bool hasSecondRangeMark(const KvRun& run) const { return run.isMultiSelected() != 0; }
    virtual void clearRangeMarks(KvRun& run) { run.clearSelection(); }
    // The coefficient of each row of the tolerance view (one row per run and tolerance coefficient);
    // none until the run views are installed.
    virtual std::vector<KvCoefficientPtr> toleranceViewCoefficients() const { return {}; }

    // The installed views (a test double first, ZendalInstanceSeam), else the built-in ones.
    static RunViewsAccess& current();
    // Null goes back to the built-in ones. They must outlive their use.
    static void install(RunViewsAccess* views);

private:
    static ZendalListView& emptyListView();
};
