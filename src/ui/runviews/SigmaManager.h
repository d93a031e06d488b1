#pragma once

#include "Run.h"
#include "SmartCountedPtr.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataSingleton.h"
#include "ZendalListView.h"

#include <string>
#include <vector>

class KvStats;

// The statistics under the data view: six rows (maximum, minimum, range, average, standard deviation, six
// sigma) with one column per data-view column, as wide and aligned as the data view's so that each figure
// stands under its column; column 0 names the rows. It keeps nothing: the figures are the current test's
// statistics records (found by the column's statistics label), computed by the test. The list of
// records stays empty. GUI thread only.
class SigmaManager : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, RunPtr, Run>,
                     public ZendalListView,
                     public ZendalDataSingleton<SigmaManager> {
public:
    static constexpr int kRowCount = 6;
    static constexpr int kRowHeight = 32;

    SigmaManager() = default;
    SigmaManager(const SigmaManager&) = delete;
    SigmaManager& operator=(const SigmaManager&) = delete;
    ~SigmaManager() override;

    std::wstring elementName() const override { return L"sigmaManager"; }

    // The test's first statistics record named as the column's statistics label; null for none.
    static const KvStats* columnStatistics(int column);

    // While it lives, the rows show these records in place of the test's: a printout's statistics over
    // the runs it prints. Nested ones restore the outer.
    class PrintedStatistics {
    public:
        explicit PrintedStatistics(std::vector<SmartCountedPtr<KvStats>> statistics);
        ~PrintedStatistics();
        PrintedStatistics(const PrintedStatistics&) = delete;
        PrintedStatistics& operator=(const PrintedStatistics&) = delete;

    private:
        std::vector<SmartCountedPtr<KvStats>> m_statistics;
        const std::vector<SmartCountedPtr<KvStats>>* m_outer;
    };

    // ---- List view ----
    int cellLineCount(int, int) override { return 1; }
    int rowCount() override { return kRowCount; }
    int columnCount() override;
    int columnWidth(int column) override;
    std::wstring cellText(int column, int row, int part) override;
    int isRowSelected(int) override { return 0; }
    int cellCheckState(int, int) override { return 0; }
    bool rowQualifies(int, bool, bool) override { return true; }
    int rowItem(int row) override { return row; }
    int rowHeight() override { return kRowHeight; }
    bool columnHighlighting() override;
    int moveColumn(int from, int) override { return from; }
    bool headerDragEnabled() override { return true; }
    // Posts "ChangeDesktopLayoutStartSigmaY" for the statistics pane's height.
    void headerDragged(int dy) override;
    bool cellCentred(int column) override;
    bool cellRightAligned(int column) override;
    bool isHighlighted(int column, int row) override;
    bool marksCheckedCells() override { return true; }
    bool plainBorder() override { return true; }
    bool headerLeftAligned(int) override { return false; }
    bool dragsHorizontally() override { return true; }
    bool showsScrollIndicator() override { return true; }
    bool shadesAlternateRows() override { return false; }
    bool hasLineBelow(int) override { return true; }
    int cellFieldKind(int column, int row) override;
    // Green under the data view's column being moved, else white.
    ListViewColour highlightColour(int column, int row) override;
    ListViewColour cellTextColour(int, int) override { return ListViewRgb(0, 0, 0); }
    ListViewColour checkMarkColour() override { return ListViewRgb(0, 0, 255); }
    ListViewColour gridColour() override { return ListViewRgb(192, 192, 192); }
};

// Made once, in RunManager.cpp.
VANTREL_RECORD_LIST_TEMPLATES(extern, Run);
