#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"
#include "ZendalListView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ZendalHelp;

// The full-window help page: one topic at a time in one of three kinds (the tabs "Concept",
// "Procedure" and "QuickReference"), the help index on the left, and the trail of the topics visited
// with Back and Forward. The page follows the help manager's current topic by itself at each paint, so
// a topic chosen in the index or set by the application shows at the next repaint and the topic left
// stays in the trail before it. Texts may link to other topics ("<HelpIdX>text</>"); touching the row of
// a link follows it. GUI thread only.
class QuorbitFormHelp : public ZendalLayoutWindow, public ZendalListView {
public:
    using DeviceContext = ZendalLayoutWindow::DeviceContext;
    using Style = ZendalListView::Style;
    using Window = ZendalLayoutWindow::Window;
    // A trail entry and whether it lies up to and including the topic shown.
    using TrailEntry = std::pair<ZendalDataGuid, bool>;
    // The navigation bar that shows the trail: made by its owner at the page's build, given every entry
    // whenever the trail changes. Without a maker the page keeps the trail alone.
    using NavigationBarMaker = std::function<Window(int width, int height)>;
    using NavigationBarFiller =
        std::function<void(ZendalLayoutWindow& bar, const std::vector<TrailEntry>& trail)>;
    static void setNavigationBar(NavigationBarMaker maker, NavigationBarFiller filler);

    QuorbitFormHelp() = default;
    QuorbitFormHelp(int x, int y, int width, int height, std::wstring name)
        : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}
    ~QuorbitFormHelp() override;

    // ---- The window ----
    void build() override;
    // Follows the help manager's current topic; the page draws without clipping.
    void beginClip(DeviceContext dc) override;
    // "HelpBack" and "HelpForward" (code 300) move along the trail; every other event goes to the base.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override { return Window(new QuorbitFormHelp); }
    // No navigation bar, the procedure kind and no topic.
    virtual void reset();
    // Shows the topic in the current kind and makes it the help manager's.
    virtual void showTopic(const ZendalDataGuid& id);

    // ---- The list view: the rows of the topic, the three kinds as tabs ----
    int rowCount() override { return static_cast<int>(m_rows.size()); }
    int columnCount() override { return 3; }
    int columnWidth(int column) override;
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    std::wstring columnHeader(int column) override;
    ListViewColour headerColour(int column) override;
    // A tab: the kind, the same topic again.
    void columnTouched(int kind);
    bool columnSelectable(int) override { return true; }
    void selectColumn(int column) override { columnTouched(column); }
    bool wantsRowPressPoint() override { return true; }
    void rowPressedAt(int, int, int y) override { contentTouched(y); }
    // A touch at a height of the scrolled content (the press plus the scroll offset): the row's link.
    void contentTouched(int y);

    // ---- State ----
    const std::vector<ZendalDataGuid>& trail() const { return m_trail; }
    const ZendalDataGuid& currentTopic() const { return m_currentTopic; }
    const ZendalDataGuid& recordKey() const { return m_recordKey; }
    int helpKind() const { return m_helpKind; }
    // The item keys of the rows, in row order.
    std::vector<std::wstring> rowKeys() const;
    const std::vector<std::wstring>& linkTargets() const { return m_linkTargets; }
    const std::vector<TrailEntry>& navigationEntries() const { return m_navigationEntries; }
    ZendalLayoutWindow* navigationBar() const { return m_navigationBar; }

    // A text with its link markers taken out, and the id of its last opening marker (empty without one).
    static std::pair<std::wstring, std::wstring> TakeLinkMarkers(const std::wstring& text);

private:
    void addToTrail(const ZendalDataGuid& id);
    void updateNavigation();
    void followManagerTopic();

    SmartCountedPtr<ZendalHelp> m_record;
    std::vector<std::int32_t> m_rows;
    std::vector<std::wstring> m_linkTargets;
    std::vector<std::int32_t> m_linkStarts;
    std::vector<std::int32_t> m_linkEnds;
    std::vector<ZendalDataGuid> m_trail;
    std::int32_t m_helpKind = 1;
    ZendalDataGuid m_currentTopic;
    ZendalDataGuid m_recordKey;
    ZendalLayoutWindow* m_navigationBar = nullptr;
    std::vector<TrailEntry> m_navigationEntries;
    int m_columnWidth = 0;
};
