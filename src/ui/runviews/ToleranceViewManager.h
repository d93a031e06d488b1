#pragma once

#include "KvRun.h"
#include "Run.h"
#include "RunSelectionListView.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataSingleton.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One row of the tolerance view: a result of the data step as one run holds it.
struct ToleranceViewRow {
    KvCoefficientPtr definition;
    KvCoefficientPtr runCoefficient;
    std::int32_t runIndex = 0;
    KvRunPtr run;
};

// The model of the tolerance view: for every run of the current test (hidden and collapsed ones too) and
// every data-step result shown in the data view, the measured value against its nominal and its two
// limits, a deviation bar and the verdict. The rows are rebuilt from the test whenever the built flag is
// clear (after every paint); a rebuild matches again only the runs whose coefficients changed. It checks
// the tolerances of the rows of every run whose coefficient list changed since its rows were last checked
// (KvRun::coefficientStamp) or whose limits name a variable or an answer, so the run list and the data view
// colour by current flags, rows not shown included; every row is checked again at its first read after a
// rebuild too, so a shown row follows a value edited in place. An unchanged paint costs a look at each run
// and its shown rows. The list of records stays empty and is never stored. Without a current test there
// are no columns and no rows. GUI thread only.
class ToleranceViewManager : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, RunPtr, Run>,
                             public RunSelectionListView,
                             public ZendalDataSingleton<ToleranceViewManager> {
public:
    static constexpr int kRowHeight = 36;
    // The logical columns.
    static constexpr int kBatch = 0;
    static constexpr int kRunNo = 1;
    static constexpr int kLabel = 2;
    static constexpr int kUnits = 3;
    static constexpr int kActual = 4;
    static constexpr int kNominal = 5;
    static constexpr int kLimit1 = 6;
    static constexpr int kLimit2 = 7;
    static constexpr int kDeviation = 8;
    static constexpr int kPassFail = 9;
    static constexpr int kComment = 10;

    ToleranceViewManager() = default;
    ToleranceViewManager(const ToleranceViewManager&) = delete;
    ToleranceViewManager& operator=(const ToleranceViewManager&) = delete;
    ~ToleranceViewManager() override;

    std::wstring elementName() const override { return L"toleranceViewManager"; }

    // ---- Model ----
    // The rows, built first when the built flag is clear, each with its tolerances checked.
    const std::vector<ToleranceViewRow>& rows();
    bool hasBatchColumn();
    // The logical column a shown column stands for (with and without the batch and nominal columns).
    int logicalColumn(int column);
    // The run coefficient of every row, for renaming a variable in the runs.
    std::vector<KvCoefficientPtr> rowCoefficients();
    // The next rebuild matches every run afresh: for changes no rebuild can see, a rename of the runs'
    // coefficients in place.
    void forgetRows();

    // ---- List view: rows and columns ----
    void buildRows() override;
    // The row's run as its index in the test's runs, so printing prints the run the row shows.
    int rowRunIndex(int row) override;
    int rowCount() override;
    int columnCount() override;
    int columnWidth(int column) override;
    std::wstring cellText(int column, int row, int part) override;
    // Marked: the row's run has either selection flag.
    int isRowSelected(int row) override;
    // Selected: the row's run has the selection flag.
    int cellCheckState(int column, int row) override;
    // The click goes to the run list as a click on the row's run; nothing when the run list does not
    // show that run (hidden, or inside a collapsed batch).
    void cellClicked(int column, int row, int newState) override;
    int rowHeight() override { return kRowHeight; }
    // The edited coefficient of the definition view names the row's result.
    bool matchesDefinition(int row) override;

    // ---- List view: drawing ----
    bool cellCentred(int column) override;
    bool cellRightAligned(int column) override;
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    bool isHighlighted(int column, int row) override;
    bool marksCheckedCells() override { return true; }
    bool hasHeaderRow() override { return true; }
    bool plainBorder() override { return true; }
    std::wstring columnHeader(int column) override;
    bool headerLeftAligned(int) override { return false; }
    bool dragsHorizontally() override { return true; }
    bool shadesAlternateRows() override { return false; }
    bool hasLineBelow(int) override { return true; }
    int cellFieldKind(int column, int row) override;
    ListViewColour highlightColour(int column, int row) override;
    ListViewColour cellTextColour(int column, int row) override;

private:
    // A shown definition and the name its run coefficients are matched by.
    struct MatchedDefinition {
        KvCoefficientPtr definition;
        bool shown = false;
        std::wstring name;
        std::wstring id;
    };
    // A run as its rows were matched: its coefficients then, its batch coefficient and its rows.
    struct MatchedRun {
        KvRunPtr run;
        std::vector<KvCoefficientPtr> coefficients;
        KvCoefficientPtr batch;
        std::size_t firstRow = 0;
        std::size_t rowCount = 0;
        // The run's coefficient stamp when its rows' tolerances were last checked.
        bool checked = false;
        std::uint64_t checkedStamp = 0;
        // A limit of its rows names a variable or an answer, which no stamp follows: checked at every
        // rebuild.
        bool namesValues = false;
    };

    // The row, or null outside the rows (rows built first, the row's tolerances checked).
    const ToleranceViewRow* rowAt(int row);
    // Checks the row's tolerances once after each rebuild.
    void checkRow(std::size_t row);
    // Checks the tolerances of the rows of every run changed since its last check or naming values.
    void checkChangedRuns();
    // Verdict and bar are shown: no run error, two limits and a value (or FailOnUndefined).
    static bool isJudged(const ToleranceViewRow& row);
    // The definitions and the translations of the built-in labels are those the rows were matched by.
    bool sameDefinitions(const std::vector<KvCoefficientPtr>& definitions) const;
    void rememberDefinitions(const std::vector<KvCoefficientPtr>& definitions);
    // The same runs in the same order, each holding the same coefficients.
    bool sameRuns(const std::vector<KvRunPtr>& runs) const;
    // The rows of one run, appended.
    void matchRun(const KvRunPtr& run, std::int32_t index, std::vector<ToleranceViewRow>& rows);
    // The rows of every run; a run holding the coefficients it held keeps its rows.
    void rematchRuns(const std::vector<KvRunPtr>& runs);
    // The same runs in the same places, each changed one making as many rows as before: its rows are
    // replaced where they are. False when that does not hold.
    bool rematchInPlace(const std::vector<KvRunPtr>& runs);
    void dropRows();
    // Some run with rows has a material-batch name.
    bool someBatchShown() const;

    std::vector<ToleranceViewRow> m_rows;
    bool m_hasBatchColumn = false;
    // What the rows were built from.
    bool m_definitionsKnown = false;
    std::vector<MatchedDefinition> m_definitions;
    std::size_t m_shownCount = 0;
    std::unordered_map<std::wstring, std::vector<std::size_t>> m_byName;
    std::unordered_map<std::wstring, std::wstring> m_translatedLabels;
    std::vector<MatchedRun> m_runs;
    // The rebuild in which each row's tolerances were last checked.
    std::vector<std::uint32_t> m_checkedIn;
    std::uint32_t m_rebuild = 0;
};

// Made once, in RunManager.cpp.
VANTREL_RECORD_LIST_TEMPLATES(extern, Run);
