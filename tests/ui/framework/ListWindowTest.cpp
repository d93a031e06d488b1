/*
 * Exercises the list window and its vertical scroll bar: geometry, clicks, drags, column resizing,
 * wheel steps, painting and header fitting. A fake view supplies sizes and logs the clicks it
 * receives, so a test sets the view's fields, sends input and then reads either the view's log or
 * the list's first row. Lists are not attached to the host and get their input directly, in their
 * own coordinates. The expected numbers follow from rows of 32 pixels, with the header taking the
 * first one, and from columns of 100 pixels.
 */
#include "FrameworkTestSupport.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutVerScroll.h"
#include "ZendalListView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A still clock, so that no stroke of a test is fast enough to fling.
class StillClockOSMain : public FrameworkOSMain {
public:
    // The difference between two readings is zero, so the time a stroke takes cannot influence a
    // result.
    std::uint32_t milliseconds() const override { return 1000; }
};

// A view of fixed-size rows and 100-pixel columns that logs what the list window asks it to do.
class FakeView : public ZendalListView {
public:
    int rowCount() override { return m_rows; }
    int columnCount() override { return static_cast<int>(m_widths.size()); }
    int columnWidth(int column) override {
        // Returns 0 for a column outside the range, including the -1 that the list uses for "no
        // column".
        return column >= 0 && column < columnCount() ? m_widths[column] : 0;
    }
    int rowHeight() override { return 32; }
    bool hasHeaderRow() override { return m_header; }
    bool dragsRows() override { return m_dragsRows; }
    bool columnsResizable() override { return true; }
    bool columnResizable(int) override { return true; }
    // Has no range check, unlike columnWidth(), so the column must exist. The new width is what
    // the resize test reads back.
    void setColumnWidth(int column, int width) override { m_widths[column] = width; }
    void cellClicked(int column, int row, int newState) override {
        // Written as column, row, new state: "click 1,1,1" is column 1, row 1, state 1.
        m_log.push_back("click " + std::to_string(column) + "," + std::to_string(row) + "," +
                        std::to_string(newState));
    }
    bool trailingActionOffered() override { return m_trailing; }
    bool showsScrollIndicator() override { return m_indicator; }
    // One answer for the whole view: setting any header text switches all columns to two styles.
    bool headerTwoStyles(int) override { return !m_headers.empty(); }
    std::wstring columnHeader(int column) override {
        return column < static_cast<int>(m_headers.size()) ? m_headers[column] : std::wstring();
    }

    int m_rows = 100;
    // Its length is also the column count, so adding a width adds a column.
    std::vector<int> m_widths{100, 100, 100};
    bool m_header = true;
    bool m_dragsRows = true;
    bool m_trailing = false;
    bool m_indicator = false;
    std::vector<std::wstring> m_headers; // drawn in two styles when set
    // Separate from the fixture's m_log, which belongs to the probe windows.
    std::vector<std::string> m_log;
};

// Records the lines and rounded fills as well.
class LineRecordingContext : public RecordingDeviceContext {
public:
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        m_calls.push_back({"drawLine", {x1, y1, x2, y2}, m_originX, m_originY, colour});
    }
    void fillRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                             NimbralOSColor colour) override {
        m_calls.push_back({"fillRoundRectSmooth", {left, top, right, bottom, diameter}, m_originX, m_originY,
                           colour});
    }
    bool has(const std::string& text) const {
        for (const DrawCall& call : m_calls)
            if (call.text() == text + " @0,0")
                return true;
        return false;
    }
};

// A plain function, because the list window takes the query as a function pointer.
bool TestIsRunning() { return true; }

class ListWindowTest : public FrameworkTest {
protected:
    // The base fixture has already installed its own operating-system object; this one is put on
    // top of it for the length of the test.
    ListWindowTest() : m_still(new StillClockOSMain), m_useStill(m_still) {}

    SmartCountedPtr<ZendalLayoutListWindow> makeList(int height = 330) {
        // At the default height there is room for 330 / 32 = 10 whole rows, of which the header
        // takes one. The list keeps a pointer to the fixture's view.
        return SmartCountedPtr<ZendalLayoutListWindow>(new ZendalLayoutListWindow(0, 0, 400, height, &m_view));
    }
    static bool send(ZendalLayoutListWindow& list, int kind, int x, int y) {
        return list.handleInput(ZendalLayoutEvent(kind, x, y), nullptr);
    }
    // Moves in a single step to the end point and releases there, so the distance of the gesture
    // is exactly the difference of the two points.
    static void gesture(ZendalLayoutListWindow& list, int x1, int y1, int x2, int y2) {
        send(list, ZendalLayoutEvent::kLeftDown, x1, y1);
        send(list, ZendalLayoutEvent::kPointerMove, x2, y2);
        send(list, ZendalLayoutEvent::kLeftUp, x2, y2);
    }
    static void wheel(ZendalLayoutListWindow& list, int delta) {
        ZendalLayoutEvent event(ZendalLayoutEvent::kWheel, 10, 100);
        event.setWheelDelta(delta);
        list.handleInput(event, nullptr);
    }

    SmartCountedPtr<StillClockOSMain> m_still;
    OSMainAccess::Scoped m_useStill;
    FakeView m_view;
};

} // namespace

TEST_F(ListWindowTest, GeometryFollowsTheView) {
    auto list = makeList();
    EXPECT_EQ(list->rowsPerPage(), 9);
    EXPECT_EQ(list->columnUnder(150), 1);
    // The three columns end at 300, so 350 is inside the window but over no column.
    EXPECT_EQ(list->columnUnder(350), -1);
    // The point 95 is 5 pixels from the edge of column 0 at 100. The point 5 is just as near to
    // the list's left side, which is no column's edge.
    EXPECT_EQ(list->columnEdgeUnder(95), 0);
    EXPECT_EQ(list->columnEdgeUnder(5), -1);
    EXPECT_EQ(list->columnRight(2), 300);
}

TEST_F(ListWindowTest, ShortReleaseIsAClickAndLongerOnesAreNot) {
    struct Case {
        int dx;
        bool click;
    };
    // Neither 170 nor 130 leaves column 1, so the distance alone decides between a click and none.
    for (const Case c : {Case{10, true}, Case{-10, true}, Case{20, false}, Case{-20, false}}) {
        m_view.m_log.clear();
        m_view.m_dragsRows = false;
        auto list = makeList();
        // Row 1 on screen (below the header) is row 1 of the view.
        gesture(*list, 150, 80, 150 + c.dx, 80);
        const std::vector<std::string> expected =
            c.click ? std::vector<std::string>{"click 1,1,1"} : std::vector<std::string>{};
        EXPECT_EQ(m_view.m_log, expected) << "dx " << c.dx;
    }
    // The sound count runs on through the loop while the view's log is cleared on each pass, so 2
    // stands for the two short gestures.
    EXPECT_EQ(m_host.m_pressSounds, 2);
}

TEST_F(ListWindowTest, DragOfSeventyPixelsScrollsTwoRowsWithoutAClick) {
    m_view.m_dragsRows = true;
    auto list = makeList();
    gesture(*list, 150, 200, 150, 130);
    // 200 - 130 = 70 pixels hold two whole rows of 32; the remaining 6 do not move the list
    // further.
    EXPECT_EQ(list->firstRow(), 2);
    EXPECT_TRUE(m_view.m_log.empty());
}

TEST_F(ListWindowTest, ClickBelowTheLastRowClearsChecks) {
    m_view.m_rows = 2;
    auto list = makeList();
    gesture(*list, 150, 200, 150, 200);
    // With two rows the content ends at 96, so y 200 is below it. Each row gets a call with column
    // -1 and state 0, yet the sound plays once.
    EXPECT_EQ(m_view.m_log, (std::vector<std::string>{"click -1,0,0", "click -1,1,0"}));
    EXPECT_EQ(m_host.m_pressSounds, 1);
}

TEST_F(ListWindowTest, ColumnResizeIsClampedToFortyAndAThousand) {
    struct Case {
        int dx;
        int width;
    };
    for (const Case c : {Case{-80, 40}, Case{50, 150}, Case{1900, 1000}}) {
        // The previous pass wrote a new width, which would move the edge away from x 100.
        m_view.m_widths = {100, 100, 100};
        auto list = makeList();
        // Hits the edge of column 0 within the header, as y 10 is less than 32. The mode is
        // asserted at once, so a miss is not mistaken for a wrong width.
        send(*list, ZendalLayoutEvent::kLeftDown, 100, 10);
        ASSERT_EQ(list->gestureMode(), ZendalLayoutListWindow::kModeResizing);
        send(*list, ZendalLayoutEvent::kPointerMove, 100 + c.dx, 10);
        send(*list, ZendalLayoutEvent::kLeftUp, 100 + c.dx, 10);
        // Starting from 100, the moves ask for 20, 150 and 2000; the first is raised to 40 and the
        // last lowered to 1000.
        EXPECT_EQ(m_view.m_widths[0], c.width) << "dx " << c.dx;
    }
}

TEST_F(ListWindowTest, WheelStepsOfOneHundredTwenty) {
    auto list = makeList();
    list->setFirstRow(5);
    // A positive delta moves towards the start: 240 is two steps, so 5 becomes 3. The later 100 is
    // less than one step and moves nothing.
    wheel(*list, 240);
    EXPECT_EQ(list->firstRow(), 3);
    wheel(*list, -120);
    EXPECT_EQ(list->firstRow(), 4);
    wheel(*list, 100);
    EXPECT_EQ(list->firstRow(), 4);
}

TEST_F(ListWindowTest, ShortListsStayAtTheFirstRow) {
    // Five rows fit in the page of nine, so there is nowhere to scroll to. The keys still report
    // themselves as handled.
    m_view.m_rows = 5;
    auto list = makeList();
    list->scrollDown();
    EXPECT_EQ(list->firstRow(), 0);
    for (const wchar_t* key : {L"VKEnd", L"VKPageDown"}) {
        EXPECT_EQ(list->handleEvent(key, LayoutCode::kEvent, L"", L"", L"", L"", L""),
                  LayoutCode::kEventHandledUsual);
        EXPECT_EQ(list->firstRow(), 0);
    }
}

TEST_F(ListWindowTest, FrozenWhileATestRuns) {
    // The query is set on the class and not on one list, so it would stay in force for later
    // tests; it is taken out again before the final checks.
    ZendalLayoutListWindow::installTestRunningQuery(&TestIsRunning);
    auto list = makeList();
    // The setter still works while input is frozen, which gives the wheel a position it could
    // visibly change.
    list->setFirstRow(5);
    EXPECT_FALSE(list->acceptsPointerEvent(press(10, 100)));
    wheel(*list, 240);
    gesture(*list, 150, 80, 150, 80);
    ZendalLayoutListWindow::installTestRunningQuery(nullptr);
    EXPECT_EQ(list->firstRow(), 5);
    EXPECT_TRUE(m_view.m_log.empty());
}

TEST_F(ListWindowTest, PaintDrawsThePlusSignAndTheScrollThumb) {
    m_view.m_trailing = true;
    m_view.m_indicator = true;
    m_view.m_rows = 100;
    // 21 rows of 32 pixels: 20 rows a page under the header.
    auto list = makeList(21 * 32);
    list->setFirstRow(50);
    SmartCountedPtr<LineRecordingContext> dc(new LineRecordingContext);
    list->paintContent(dc);
    // The two strokes cross at (313, 16), to the right of the last column's end at 300 and at half
    // the header's height of 32.
    EXPECT_TRUE(dc->has("drawLine 313 12 313 21"));
    EXPECT_TRUE(dc->has("drawLine 309 16 318 16"));
    // Track 672 - 32 - 6 = 634: thumb 634 x 20 / 100 = 126 long, 634 x 50 / 100 = 317 down.
    EXPECT_TRUE(dc->has("fillRoundRectSmooth 394 352 398 478 5"));
    EXPECT_FALSE(m_view.rowsBuilt());
}

TEST_F(ListWindowTest, VerticalScrollBarGeometry) {
    m_view.m_rows = 100;
    // 20 rows a page under the header.
    auto list = makeList(21 * 32);
    ZendalLayoutVerScroll bar(L"bar", 0, 0, 25, 200, &m_view, list.get(), true);
    bar.setLevel(0.0);
    // The bar counts one row more than the view has, 101 for 100 rows. The thumb is therefore
    // about 39.6 long, the highest level is 101 - 20 = 81, and one level is about 1.98 pixels.
    EXPECT_NEAR(bar.thumbLength(), 200.0 * 20 / 101, 1e-9);
    EXPECT_EQ(bar.maximumLevel(), 81);
    EXPECT_NEAR(bar.scale(), (200.0 - 200.0 * 20 / 101) / 81, 1e-9);
    // Dragging far past either end stops at the limits.
    bar.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 5, 10), nullptr);
    // The pointer travels 890 pixels, far more than the 160 or so the thumb has to move in. The
    // second move belongs to the same press, as no release comes between them.
    bar.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 5, 900), nullptr);
    EXPECT_EQ(list->firstRow(), 81);
    bar.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 5, -900), nullptr);
    EXPECT_EQ(list->firstRow(), 0);
}

TEST_F(ListWindowTest, ScrollBarOverAShortListCannotMove) {
    m_view.m_rows = 3;
    auto list = makeList();
    ZendalLayoutVerScroll bar(L"bar", 0, 0, 25, 200, &m_view, list.get(), true);
    EXPECT_EQ(bar.maximumLevel(), 0);
    // The thumb fills the whole track of 200, which leaves no distance to drag it over.
    EXPECT_GE(bar.thumbLength(), 200.0);
    bar.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 5, 10), nullptr);
    bar.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 5, 100), nullptr);
    EXPECT_EQ(list->firstRow(), 0);
}

namespace {

// Text three fifths of its font size wide a character; each two-style text with where the drawing puts it
// (a centred one by the same sum as the screen's) and its rest's font size.
class HeaderMeasuringContext : public RecordingDeviceContext {
public:
    struct Header {
        int start = 0;
        int end = 0;      // where the whole text would end
        int boxRight = 0; // the drawing is cut here
        int restSize = 0;
    };
    int textWidth(Style style, const std::wstring&, int count) override {
        // Multiplies before dividing so that the integer division loses at most a fraction of a
        // pixel: 8 characters at size 16 give 128 x 3 / 5 = 76.
        return count * style->fontSize() * 3 / 5;
    }
    int drawTextTwoStyles(int left, int, int right, int, NimbralOSColor, const std::wstring& text,
                          Style first, Style rest) override {
        return keep(text, left, right, first, rest, false);
    }
    int drawTextTwoStylesCentred(int left, int, int right, int, NimbralOSColor, const std::wstring& text,
                                 Style first, Style rest) override {
        return keep(text, left, right, first, rest, true);
    }
    std::map<std::wstring, Header> m_headers;

private:
    // The text must not be empty, because its first character is measured in one style and the
    // other size() - 1 in the other.
    int keep(const std::wstring& text, int left, int right, const Style& first, const Style& rest,
             bool centred) {
        const int width =
            textWidth(first, text, 1) + textWidth(rest, text, static_cast<int>(text.size()) - 1);
        // A width of 90 between 0 and 100 starts at 5. A text wider than its box gets a start left
        // of the box, which the test would then notice.
        const int start = centred ? left + (right - width - left) / 2 : left;
        // Keyed by the text, so drawing the same header twice keeps only the later position.
        m_headers[text] = {start, start + width, right, rest->fontSize()};
        return width;
    }
};

} // namespace

// Long two-style headers ("Distance at Peak") used to run over their neighbours: each stays within its
// column, shrinking to fit it; one longer than its column at the smallest size starts at its column's left
// and is cut at its right.
TEST_F(ListWindowTest, EachTwoStyleHeaderStaysWithinItsColumn) {
    m_view.m_widths = {100, 100, 100, 40};
    m_view.m_headers = {L"Peak Load", L"Distance at Peak", L"Break Load", L"Break Distance"};
    auto list = makeList();
    list->setTextStyle(
        SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSTextStyle(L"Segoe UI Semibold", 24, 0)));
    SmartCountedPtr<HeaderMeasuringContext> dc(new HeaderMeasuringContext);
    list->paintContent(dc);
    int columnLeft = 0;
    for (std::size_t column = 0; column < m_view.m_headers.size(); ++column) {
        const std::wstring& text = m_view.m_headers[column];
        const std::string name(text.begin(), text.end());
        const int columnRight = columnLeft + m_view.m_widths[column];
        // Checked before the lookup below, since indexing the map would otherwise add an entry
        // full of zeros for a header that was not drawn.
        ASSERT_EQ(dc->m_headers.count(text), 1u) << name;
        const HeaderMeasuringContext::Header& header = dc->m_headers[text];
        EXPECT_GE(header.start, columnLeft) << name;
        EXPECT_LE(header.boxRight, columnRight) << name;
        EXPECT_GE(header.restSize, 9) << name;
        // The last column is only 40 wide: even at size 9 the 13 characters after the first take
        // 13 x 9 x 3 / 5 = 70, so that header can only be cut.
        if (column < 3) {
            EXPECT_LE(header.end, columnRight) << name << ": whole within its column";
        }
        columnLeft = columnRight;
    }
    EXPECT_EQ(dc->m_headers[L"Peak Load"].restSize, 16) << "a header that fits keeps its size";
    // At size 16 the 15 characters after the first would need 15 x 16 x 3 / 5 = 144 pixels in a
    // column of 100, so the size has to drop.
    EXPECT_LT(dc->m_headers[L"Distance at Peak"].restSize, 16);
}
