#pragma once

#include "ICoefficientOrVisualTool.h"
#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"
#include "ZendalListView.h"

#include <vector>

class ZendalLayoutListWindow;

// The picker from which the operator adds a result or a graph tool to the current test's data step. The
// test editor lays it over itself for "SelectCoeffients": a translucent grey veil over the left 400
// pixels and, right of it, a white list of the entries the test offers, 48 pixels a row. A tap on an
// entry adds it and asks to close; a tap on the veil only asks to close. Closing is always the event
// "CloseSelectCoeffients", which the test editor carries out by removing the picker. Of each entry it
// reads the picker name, the long name as the detail under it (empty for a tool), the short name as the
// title of an entry without detail, and attachToDataStep as the pick. GUI thread only.
class KvFormCoefficients : public ZendalLayoutWindow, public ZendalListView {
public:
    // Both bases name the same two types.
    using DeviceContext = ZendalLayoutWindow::DeviceContext;
    using Style = ZendalListView::Style;
    using Entries = std::vector<SmartCountedPtr<ICoefficientOrVisualTool>>;

    static constexpr int kVeilWidth = 400;
    static constexpr int kListWidth = 200;
    static constexpr int kRowHeight = 48;

    // Without a list window: what createInstance makes.
    KvFormCoefficients();
    // Named "Unknown"; refills the entries from the current test and adds the list window at x 400.
    KvFormCoefficients(int x, int y, int width, int height);
    ~KvFormCoefficients() override;

    // The entries the last picker built offers; they outlive it until the next picker is built.
    static Entries& pickerEntries();
    // A picker built over the editor is alive and not yet marked for removal: the editor under it takes
    // no pointer input meanwhile.
    static bool isOpen();

    // ---- Window ----
    // A left press inside the picker (not on its list) while visible; moves and releases while it holds
    // the capture.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // A press captures the mouse; the release after a press on the veil asks to close.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // The veil: translucent grey over the left 400 pixels.
    void paintBackground(DeviceContext dc) override;
    Window createInstance() override;

    // ---- List view ----
    int rowCount() override;
    int columnCount() override { return 1; }
    int columnWidth(int) override { return -1; }
    // With click value 1: the entry is added to the data step (a copy of a coefficient, or every
    // coefficient of a tool), the step's list counts as customised, and the picker asks to close. An
    // index outside the entries does nothing. Without a current test it throws BaseException
    // "operator->() NULL PTR".
    void cellClicked(int column, int row, int newState) override;
    // The entry's title as drawn, so the window list names each row.
    std::wstring cellText(int column, int row, int line) override;
    int rowHeight() override { return kRowHeight; }
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    bool plainBorder() override { return true; }
    bool showsScrollIndicator() override { return true; }
    bool shadesAlternateRows() override { return false; }

    const SmartCountedPtr<ZendalLayoutListWindow>& listWindow() const { return m_listWindow; }

private:
    bool m_pressedInside = false;
    SmartCountedPtr<ZendalLayoutListWindow> m_listWindow;
};
