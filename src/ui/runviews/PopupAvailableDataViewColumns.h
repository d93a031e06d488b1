#pragma once

#include "KvCoefficient.h"
#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>
#include <vector>

class KvTest;
class ZendalLayoutListWindow;

// One row of the chooser: the coefficient it offers, whether the data view shows it, and its column type.
struct AvailableColumnRow {
    bool checked = false;
    KvCoefficientPtr coefficient;
    std::int32_t columnType = 3;
};

// The column chooser of the data view, a strip at the right edge of the big centre panel. It lists every
// coefficient of the current test that can become a data-view column, checked where the test's column
// list already shows it; a tap on a row adds or removes that column. Typed letters narrow the list to the
// labels that begin with them, and the "SelectAll" strip at the bottom checks every row shown. The full
// list is built once by the constructor from the current test; only its check flags change afterwards.
// GUI thread only.
class PopupAvailableDataViewColumns : public ZendalLayoutWindow, public ZendalListView {
public:
    // Both bases name the same two types.
    using DeviceContext = ZendalLayoutWindow::DeviceContext;
    using Style = ZendalListView::Style;
    static constexpr int kStripHeight = 48;
    static constexpr int kRowHeight = 48;
    // The characters a filter may hold, before it is made upper case.
    static constexpr const wchar_t* kFilterCharacters =
        L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_- .,#";

    // Named "Unknown": the full list of the current test (none without a test or a data step), shown
    // whole, and the list window above the strip.
    PopupAvailableDataViewColumns(int x, int y, int width, int height);
    ~PopupAvailableDataViewColumns() override;

    // Keeps the current test's material-batch column first while the test has a material batch, and
    // removes the first one when it has none. Nothing without a test, or for a test without columns.
    static void syncMaterialBatchColumn();
    // Ascending by label, letters A to Z compared as lower case, code unit by code unit.
    static bool coefficientLabelLess(const KvCoefficientPtr& a, const KvCoefficientPtr& b);
    // Some column of the test has the coefficient's label (or its label's phrase is the coefficient's
    // label) and stands for no particular step or for the coefficient's own.
    static bool coefficientHasDataViewColumn(KvTest& test, const KvCoefficientPtr& coefficient);

    // Rebuilds the shown rows from the full list by the filter, back at the first row.
    void applyFilter();
    const std::wstring& filter() const { return m_filter; }
    const std::vector<AvailableColumnRow>& fullRows() const { return m_fullRows; }
    const std::vector<AvailableColumnRow>& shownRows() const { return m_shownRows; }
    const SmartCountedPtr<ZendalLayoutListWindow>& listWindow() const { return m_listWindow; }

    // ---- Window ----
    // A left press in the strip, moves and left releases while it holds the capture, every character.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // Characters edit the filter (never taken); a release in the strip after a press checks every shown
    // row that is not checked.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // The strip: its line, "SelectAll", the filter between quotes and the outline.
    void paintContent(DeviceContext dc) override;
    // "EventDeleteWindow" asks the centre panel to close the chooser; the rest goes to the base.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    bool closesOnOutsidePress() const override { return true; }
    bool closesOnCharacter() const override { return false; }
    bool isModal() const override { return true; }

    // ---- List view, over the shown rows ----
    int rowCount() override { return static_cast<int>(m_shownRows.size()); }
    int columnCount() override { return 1; }
    int columnWidth(int) override { return -1; }
    int isRowSelected(int row) override;
    // Flips the row's check and adds or removes its column; an index outside the shown rows does nothing.
    void cellClicked(int column, int row, int newState) override;
    // A tap below the rows changes nothing: each row's click is a column added or removed.
    void clearChecks() override {}
    bool postsScrollEvents() override { return false; }
    int rowHeight() override { return kRowHeight; }
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    bool plainBorder() override { return true; }
    bool dragsRows() override { return true; }
    bool showsScrollIndicator() override { return true; }
    bool shadesAlternateRows() override { return false; }
    ListViewColour checkMarkColour() override { return ListViewRgb(64, 64, 255); }

private:
    void buildFullList(KvTest& test);
    void addColumnFor(KvTest& test, const KvCoefficientPtr& coefficient);
    void removeColumnOf(KvTest& test, const KvCoefficientPtr& coefficient);
    bool insideStrip(const ZendalLayoutEvent& event) const;

    std::wstring m_filter;
    std::vector<AvailableColumnRow> m_fullRows;
    SmartCountedPtr<ZendalLayoutListWindow> m_listWindow;
    std::vector<AvailableColumnRow> m_shownRows;
};
