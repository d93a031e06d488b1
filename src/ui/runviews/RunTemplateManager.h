#pragma once

#include "DataViewColInfo.h"
#include "KvRun.h"
#include "Run.h"
#include "RunSelectionListView.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class KvTest;
class ZendalEditing;

// The model of the data view: one row per shown run of the current test, one column per entry of the
// test's data-view column list. Every cell is computed from the test when it is asked for; the manager
// keeps only the sort (column, direction, the sorted run indexes), a column move under way (with a copy
// of the column list as it was when the move began, so the widths stay with their positions) and the
// one open comment edit. Rows and their selection are the run list's. The list of records stays empty
// and is never stored. Without a current test every query answers its neutral value. While the list window
// paints (from rebuildRows to paintFinished) and while the view prints, each column's definition
// coefficient and each drawn run's coefficients by label are looked up once; the values are read from them
// afresh for every cell. Which coefficient of a run a column (or the sort) shows is kept from one paint to
// the next while the run's list (KvRun::coefficientStamp) and the coefficients' names
// (KvCoefficient::namingStamp) stay. GUI thread only.
class RunTemplateManager : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, RunPtr, Run>,
                           public RunSelectionListView,
                           public ZendalDataSingleton<RunTemplateManager> {
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kCommentMaxLength = 60;
    static constexpr int kExtraContentWidth = 120;

    RunTemplateManager() = default;
    RunTemplateManager(const RunTemplateManager&) = delete;
    RunTemplateManager& operator=(const RunTemplateManager&) = delete;
    ~RunTemplateManager() override;

    std::wstring elementName() const override { return L"runTemplateManager"; }

    // ---- Model ----
    // The definition coefficient of a column: the data step's of the column label, else the first of the
    // other steps (the column's step only, when it names one); empty without a data step or a match.
    KvCoefficientPtr columnCoefficient(int column);
    // Collapses the run's material batch into its summary row, or expands a summary row; true when the
    // rows changed (a batch of one run does not collapse).
    bool collapseBatch(const KvRunPtr& run);
    // Rebuilds the sorted order of the rows by the sort column.
    void sortRows();
    // A cell by the run's index in the test's runs (what the clipboard copy asks).
    std::wstring cellTextOfRun(int column, int runIndex, int part);
    int sortColumn() const { return m_sortColumn; }
    int currentSortDirection() const { return m_sortDirection; }
    const std::vector<std::int32_t>& rowOrder() const { return m_rowOrder; }
    int editColumn() const { return m_editColumn; }
    // The column a move under way has reached.
    int moveTarget() const { return m_moveTarget; }
    // The name the statistics of the column are kept under: the column's label, empty for the tolerance
    // column, a column outside the list and without a current test.
    std::wstring columnStatisticsLabel(int column);
    int editRow() const { return m_editRow; }

    // ---- List view: rows and columns ----
    // The start of a paint: the rows are built and the paint's lookups begin.
    void rebuildRows() override;
    // The paint's lookups end; the collapse of batches advances one step, as the run list does.
    void paintFinished() override;
    // Every printed cell is looked up as in a paint: each column and run once while the printing lasts.
    void printPages(Printing& job, bool selectedOnly, bool withGraph, bool withData, bool withStatistics,
                    const std::wstring& batch) override;
    // A page's rows are other runs than the last page's: the runs looked up for that one are let go.
    int printRows(Printing& job, ListPrintLayout& layout, bool selectedOnly, const Page& page,
                  int cursor) override;
    // Gives a test without columns its default columns, then sorts.
    void buildRows() override;
    int cellLineCount(int column, int row) override;
    int rowCount() override;
    int columnCount() override;
    int columnWidth(int column) override;
    std::wstring cellText(int column, int row, int part) override;
    SmartCountedPtr<ZendalEditing> cellEditor(int column, int row) override;
    // Stores the edited comment in the run and its coefficient file. A run without the column's
    // coefficient throws BaseException "operator->() NULL PTR", the editor released all the same.
    void editBoxRemoved() override;
    // The shown comment edit box closes and what was typed is stored; nothing when none is open.
    void endCellEdit();
    int isRowSelected(int row) override;
    int cellCheckState(int column, int row) override;
    // A batch cell collapses or expands the batch, a comment cell opens the comment editor; the run
    // list's selection logic then runs for the run the row shows.
    void cellClicked(int column, int row, int newState) override;
    bool rowQualifies(int index, bool allowed, bool onlySelected) override;
    // The run index the row shows: sorted rows first, then the rows the sort left out in shown order.
    int rowItem(int row) override;
    // The same run index, so a printed row is the run the sorted view shows in it.
    int rowRunIndex(int row) override { return rowItem(row); }
    int rowHeight() override { return kRowHeight; }

    // ---- List view: moving, units, the chooser, definitions ----
    bool columnHighlighting() override { return m_movingColumn; }
    bool columnMovable(int column) override;
    int moveColumn(int from, int to) override;
    void endColumnMove() override { m_movingColumn = false; }
    bool matchesDefinition(int column) override;
    bool columnResizable(int column) override;
    bool columnUnitsSwitchable(int column) override;
    // The definition coefficient's unit steps once around its cycle; the values follow it.
    void switchColumnUnits(int column) override;
    bool trailingActionOffered() override;
    void trailingActionRequested() override;
    // May post the refusal of a locked or protected test.
    bool columnSelectable(int column) override;
    void selectColumn(int column) override;
    // Rebuilds the shown runs and clears every run's selection; the key is not read.
    void resetSelection(const ZendalDataGuid& eventKey) override;

    // ---- List view: drawing ----
    bool cellCentred(int column) override;
    bool cellRightAligned(int column) override;
    bool headerTwoStyles(int column) override;
    std::wstring headerCaption(int column) override;
    // Batch sign, run swatches, two-line cells and the tolerance bar under a value with two limits.
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    bool isHighlighted(int column, int row) override;
    bool marksCheckedCells() override { return true; }
    bool checkMarkIsCross() override { return false; }
    bool hasHeaderRow() override { return true; }
    bool plainBorder() override { return true; }
    std::wstring columnHeader(int column) override;
    bool headerLeftAligned(int) override { return false; }
    bool dragsHorizontally() override { return true; }
    int extraWidth() override { return kExtraContentWidth; }
    bool columnOptionsOffered(int column) override;
    int columnSortDirection(int column) override;
    // Descending, ascending, unsorted.
    void columnOptionsRequested(int column) override;
    bool shadesAlternateRows() override { return false; }
    bool hasLineBelow(int) override { return true; }
    int cellFieldKind(int column, int row) override;
    ListViewColour highlightColour(int column, int row) override;
    ListViewColour cellTextColour(int column, int row) override;
    bool columnsResizable() override;
    void setColumnWidth(int column, int width) override;

private:
    // A column's lookups of one paint, made for the label and step they name.
    // `made` and the definition coefficient hold for one paint; the label, step and phrase the runs' column
    // entries were found for are kept to the next.
    struct ColumnLookup {
        bool made = false;
        bool keyed = false;
        std::wstring label;
        std::int32_t stepNo = -1;
        std::wstring phrase;
        KvCoefficientPtr colCoef;
    };
    // The run a kept lookup was made in, only compared: the lookup holds while it is that run with that
    // coefficient stamp.
    struct KeptRun {
        const KvRun* run = nullptr;
        std::uint64_t coefficientStamp = 0;
        static KeptRun Of(const KvRun& made) { return {&made, made.coefficientStamp()}; }
        bool holdsFor(const KvRun& asked) const {
            return run == &asked && coefficientStamp == asked.coefficientStamp();
        }
    };
    // A painted run's coefficients, taken in while its list keeps the stamp it had, and the coefficient
    // each column found in it (its place in the list, -1: none). The run is only compared: the indexes
    // made in a paint (by label, by name) end with it.
    struct RunLookup {
        KeptRun madeIn;
        bool painted = true;
        std::optional<RunColumnIndex> byLabel;
        std::optional<RunCoefficientsByName> byName;
        std::vector<std::optional<std::int32_t>> byColumn;
    };
    struct PaintLookups {
        // Declared, so that the optionals below see it default-constructible inside this class already.
        PaintLookups() {}
        const KvTest* test = nullptr;
        std::uint64_t namingStamp = 0;
        std::vector<ColumnLookup> columns;
        std::unordered_map<std::int32_t, RunLookup> runs;
    };
    // The sort column's coefficient in a run: its place in the run's list (-1: none), and whether it sorts
    // as text; good while the run and its stamp are those it was found in.
    struct SortKey {
        KeptRun madeIn;
        std::int32_t index = -1;
        bool byText = false;
    };
    struct SortKeys {
        std::wstring label;
        std::wstring phrase;
        std::uint64_t namingStamp = 0;
        std::vector<SortKey> byRunIndex;
    };

    // What a cell is computed from; `lookup` is the run's lookups while a paint is under way.
    struct Cell {
        KvRunPtr run;
        const DataViewColInfo* info = nullptr;
        KvCoefficientPtr runCoef;
        KvCoefficientPtr colCoef;
        RunLookup* lookup = nullptr;
    };

    // The current test, its rows built first.
    KvTest* test();
    // The column's lookups while a paint is under way, else null. `info` is the current test's column.
    const ColumnLookup* paintedColumn(int column, const DataViewColInfo& info);
    // The run's lookups of the paint under way.
    RunLookup& paintedRun(std::int32_t runIndex, const KvRun& run);
    const DataViewColInfo* columnInfo(int column);
    KvCoefficientPtr columnCoefficientOf(KvTest& test, const DataViewColInfo& info);
    // False when the row names no run.
    bool cellOf(int column, int runIndex, Cell& cell);
    // The cell drawCell draws, without a copy, else the cell looked up into `scratch`; null when the row
    // names no run.
    const Cell* cellAt(int column, int runIndex, Cell& scratch);
    std::wstring cellTextOf(int column, int runIndex, int part);
    bool isSorted() const { return m_sortColumn != -1 && m_sortDirection != 0; }

    std::int32_t m_sortColumn = -1;
    std::int32_t m_sortDirection = 0;
    std::vector<std::int32_t> m_rowOrder;
    // The shown runs the sort left out, in shown order: the rows after the sorted ones.
    std::vector<std::int32_t> m_unsortedRows;
    bool m_movingColumn = false;
    std::int32_t m_moveTarget = 0;
    std::int32_t m_editColumn = 0;
    std::int32_t m_editRow = 0;
    SmartCountedPtr<ZendalEditing> m_cellEditor;
    std::optional<PaintLookups> m_paintLookups;
    // The last paint's lookups, for the next while nothing they hold was renamed.
    std::optional<PaintLookups> m_keptLookups;
    SortKeys m_sortKeys;
    // The cell drawCell draws while it draws it: the colour, text and kind it asks for are computed from
    // one lookup.
    struct DrawnCell {
        int column = -1;
        int runIndex = -1;
        bool found = false;
        Cell cell;
    };
    std::optional<DrawnCell> m_drawnCell;
};

// While the coefficient definition view is shown, the coefficient it edits (or, when it owns tool
// coefficients, one of them) has the label.
bool EditedCoefficientNames(const std::wstring& label);

// The data view's rows in sorted order, as sortRows makes them from the keys of the rows that take part:
// a number key and a text key for each. Descending for direction -1; text keys compare without case; equal
// keys keep their order. Answers the run indexes in order.
struct DataViewSortRow {
    std::int32_t runIndex = 0;
    double number = 0.0;
    std::wstring text;
};
std::vector<std::int32_t> SortDataViewRows(std::vector<DataViewSortRow> rows, bool byText, int direction);

// Made once, in RunManager.cpp.
VANTREL_RECORD_LIST_TEMPLATES(extern, Run);
