/*
 * These tests pin the default answers of ZendalListView and the order in which it calls its
 * overridable methods. CountingView records clicks and row builds, so a test can compare what
 * clearChecks, ensureRows and rebuildRows trigger. The row height source is shared beyond a single
 * view, so the test that installs one removes it again.
 */
#include "ZendalListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view whose clicks are logged and whose rows can shrink while checks are cleared.
class CountingView : public ZendalListView {
public:
    int rowCount() override { return m_rows; }
    void buildRows() override { ++m_builds; }
    // Logs each click as "column,row,newState". With m_removesRowOnClear set, a click in column
    // -1, the one clearChecks uses, also drops a row, which changes rowCount in the middle of the
    // caller's loop.
    void cellClicked(int column, int row, int newState) override {
        m_clicks.push_back(std::to_string(column) + "," + std::to_string(row) + "," + std::to_string(newState));
        if (m_removesRowOnClear && column == -1)
            --m_rows;
    }

    int m_rows = 0;
    int m_builds = 0;
    bool m_removesRowOnClear = false;
    std::vector<std::string> m_clicks;
};

} // namespace

TEST(ListViewTest, BaseViewAnswersAnEmptyList) {
    ZendalListView view;
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_EQ(view.columnCount(), 0);
    EXPECT_EQ(view.isRowSelected(3), 0);
    EXPECT_EQ(view.moveColumn(0, 1), -1);
    EXPECT_EQ(view.headerExtraWidth(), 32);
    EXPECT_EQ(view.cellFieldKind(0, 0), 20);
    // The base view handles no clicks and hands the last argument back, so 7 comes out as 7.
    EXPECT_EQ(view.rowClicked(0, 4, 1, 10, 300, 7), 7);
    EXPECT_EQ(view.columnToReveal(), -1);
    EXPECT_TRUE(view.postsScrollEvents());
    EXPECT_TRUE(view.shadesAlternateRows());
    EXPECT_TRUE(view.headerLeftAligned(0));
    const ListViewColour header = view.headerColour(-1);
    EXPECT_EQ(header.m_red, 240);
    EXPECT_EQ(header.m_transparency, 0);
    EXPECT_FALSE(header.m_none);
    EXPECT_EQ(view.checkMarkColour().m_blue, 192);
    // Drawing without the drawing layer installed draws nothing and answers 0.
    EXPECT_EQ(view.drawCell({}, 0, 0, 0, 0, 0, 0, 10, 10, {}, 1.0), 0);
}

TEST(ListViewTest, RowHeightComesFromTheInstalledSource) {
    ZendalListView view;
    EXPECT_EQ(view.rowHeight(), 48);
    // The view was created before the source was installed, so the height must be looked up on
    // each call rather than stored at construction.
    InstallListViewRowHeightSource([] { return 32; });
    EXPECT_EQ(view.rowHeight(), 32);
    // Without this reset later tests in the same process would get 32 instead of the default 48.
    InstallListViewRowHeightSource(nullptr);
}

TEST(ListViewTest, ClearChecksAsksTheRowCountAfterEachClick) {
    struct Case {
        int rows;
        bool removes;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {0, false, {}},
        {3, false, {"-1,0,0", "-1,1,0", "-1,2,0"}},
        // Each clear removes a row: rows 0 and 1 are asked, then the count (1) stops the loop.
        {3, true, {"-1,0,0", "-1,1,0"}},
    };
    for (const Case& c : cases) {
        CountingView view;
        view.m_rows = c.rows;
        view.m_removesRowOnClear = c.removes;
        // Rows are cleared from 0 upwards with new state 0; an empty list causes no click.
        view.clearChecks();
        EXPECT_EQ(view.m_clicks, c.clicks) << c.rows << " rows";
    }
}

// ensureRows builds only while the built flag is clear, so the second call adds nothing.
// rebuildRows builds regardless and leaves the flag set, and clearRowsBuilt makes the next
// ensureRows build again, giving 1, 2 and 3 builds.
TEST(ListViewTest, RowsAreBuiltOncePerClearedFlag) {
    CountingView view;
    view.ensureRows();
    view.ensureRows();
    EXPECT_EQ(view.m_builds, 1);
    view.rebuildRows();
    EXPECT_EQ(view.m_builds, 2);
    EXPECT_TRUE(view.rowsBuilt());
    view.clearRowsBuilt();
    view.ensureRows();
    EXPECT_EQ(view.m_builds, 3);
}
