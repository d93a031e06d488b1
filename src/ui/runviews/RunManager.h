#pragma once

#include "KvRun.h"
#include "Run.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataSingleton.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The model behind the list of the current test's runs: one row per shown run, one two-line cell (the
// material batch and the run number), and the selection of runs that the data view reuses for its rows.
// It keeps no runs: every answer is read from the current test when asked, so a new test, new runs or a
// rebuilt list of shown runs show at the next paint. Its own state is the multiple-selection mode. The
// list of records stays empty and is never stored. GUI thread only.
class RunManager : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, RunPtr, Run>,
                   public ZendalListView,
                   public ZendalDataSingleton<RunManager> {
public:
    RunManager() = default;
    RunManager(const RunManager&) = delete;
    RunManager& operator=(const RunManager&) = delete;
    ~RunManager() override;

    std::wstring elementName() const override { return L"runManager"; }

    // ---- Selected run ----
    // The first run, in the test's run order, with its selected flag; empty without one or a test.
    KvRunPtr selectedRun() const;
    // That run's index in the test's runs; -1 without one or a test.
    std::int32_t selectedRunIndex() const;

    // ---- Multiple-selection mode ----
    bool multiSelect() const { return m_multiSelect; }
    // Switching it off also drops every run's multi-selection, marks the test changed and posts
    // "ClearTemporaryMarkers".
    void setMultiSelect(bool on);
    // The mode flag only.
    void storeMultiSelect(bool on) { m_multiSelect = on; }

    // ---- Selection ----
    // Selects the runs after the first selected one (every run when `fromSelected` is false); with
    // `stopAtSelected` the walk ends at the next run already selected. When fewer than two runs were
    // selected by a walk over a test of several runs, every run ends selected. Throws without a test.
    virtual void extendSelection(bool fromSelected, bool stopAtSelected);

    // ---- List view ----
    // Advances the collapse of batches one step: members of a batch being collapsed hide one a paint.
    void paintFinished() override;
    int rowCount() override;
    int columnCount() override { return 1; }
    int columnWidth(int) override { return 100; }
    // The run-number text of shown run `row`; empty without a test. A row outside throws.
    std::wstring cellText(int column, int row, int line) override;
    // Whether shown run `row` is selected; a click on it then deselects it. Without a test 0; a row
    // outside throws.
    int cellCheckState(int column, int row) override;
    // Toggles the clicked run's selection: see the class comment. Throws without a test.
    void cellClicked(int column, int row, int newState) override;
    bool cellCentred(int) override { return true; }
    // The batch name over the run number (or a summary row's run range), a red cross over a failed run,
    // graph-colour swatches for a selected run and its collapsed batch, a line along the bottom.
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    bool isHighlighted(int, int) override { return true; }
    bool marksCheckedCells() override { return true; }
    bool plainBorder() override { return true; }
    ListViewColour highlightColour(int column, int row) override;
    ListViewColour cellTextColour(int column, int row) override;
    ListViewColour checkMarkColour() override;
    std::wstring reportName() override;

    // One collapse step of the current test: every run of collapse state 3 or more goes down by one (a
    // member reaching 2 is hidden) and the shown runs are rebuilt when one did. Nothing without a test.
    static void AdvanceCollapsingBatches();

    // The run-number text: the decimal run number, "T" in front of a negative one.
    static std::wstring RunNumberText(const KvRun& run);

private:
    bool m_multiSelect = false;
};

// The test's run of that id: "CoefShapeGaugeLength" and "CoefCrossSectionalArea" with their values, each
// only when the run holds it defined; empty without a test or such a run.
std::vector<std::pair<std::wstring, double>> CollectRunShapeParameters(const ZendalDataGuid& runId);

// Made once, in RunManager.cpp.
VANTREL_RECORD_LIST_TEMPLATES(extern, Run);
