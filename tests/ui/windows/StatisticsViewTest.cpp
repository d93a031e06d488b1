/*
 * Checks the statistics view: the list window it builds, its answer to scroll events and the
 * rebuild of the statistics during a paint. Two list views held by the fixture stand in for the
 * run views, so a test sets the number of runs as a plain field. The current test is the global
 * gKvTestPtr, and its dirty flag tells whether a paint did the rebuild.
 */
#include "FormSigmaDataView.h"
#include "KvTest.h"
#include "MakeTestStep.h"
#include "NimbralOSDeviceContext.h"
#include "RunViewsAccess.h"
#include "WindowsTestSupport.h"
#include "ZendalLayoutListWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

// A list view of a given number of rows.
class RowsView : public ZendalListView {
public:
    int rowCount() override { return m_rows; }
    int m_rows = 0;
};

// Run views whose run list and statistics the test holds.
class HeldRunViews : public RunViewsAccess {
public:
    ZendalListView& statisticsListView() override { return m_statistics; }
    ZendalListView& runListView() override { return m_runList; }
    RowsView m_statistics;
    RowsView m_runList;
};

class StatisticsViewTest : public WindowsFixture {
protected:
    HeldRunViews m_views;
    // Declared after m_views, so the registration ends before the views it points to are
    // destroyed.
    ZendalInstanceSeam<RunViewsAccess>::Scoped m_useViews{&m_views};
};

TEST_F(StatisticsViewTest, TheListCoversTheViewOverTheStatisticsRows) {
    FormSigmaDataView view(1, 300, 640, 120);
    view.build();
    ASSERT_EQ(view.children().size(), 1u);
    ZendalLayoutListWindow* list = view.listWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(list, view.children().front().get());
    EXPECT_EQ(list->view(), &m_views.m_statistics);
    // The list starts at 0,0 although the view is at 1,300, because a child's place counts from
    // its parent. It is one pixel taller than the view, 121 for 120.
    EXPECT_EQ(std::tuple(list->x(), list->y(), list->width(), list->height()), std::tuple(0, 0, 640, 121));
}

struct ScrollCase {
    const wchar_t* level;
    int offset;
};

TEST_F(StatisticsViewTest, VerScrollSetLevelScrollsTheListAndIsAlwaysHandled) {
    // Without build() there is no list to scroll, yet the event must still be answered as handled.
    FormSigmaDataView unbuilt(0, 0, 640, 120);
    EXPECT_EQ(unbuilt.handleEvent(ZendalDataGuid(L"VerScrollSetLevel"), 300, L"40", {}, {}, {}, {}), 6202);
    FormSigmaDataView view(0, 0, 640, 120);
    view.build();
    // The rows run in sequence on one view. Text that is no number sets the offset to 0, which
    // shows as a change because the row before left -24.
    for (const ScrollCase& scroll : {ScrollCase{L"120", 120}, ScrollCase{L"-24", -24}, ScrollCase{L"abc", 0}}) {
        EXPECT_EQ(view.handleEvent(ZendalDataGuid(L"VerScrollSetLevel"), 300, scroll.level, {}, {}, {}, {}), 6202);
        EXPECT_EQ(view.listWindow()->pixelOffset(), scroll.offset) << Vantrel::Text::ToUtf8(scroll.level);
    }
    // The same id with code 307 must not scroll: the offset stays at 0 and does not become 7.
    EXPECT_EQ(view.handleEvent(ZendalDataGuid(L"VerScrollSetLevel"), 307, L"7", {}, {}, {}, {}), 6200);
    EXPECT_EQ(view.listWindow()->pixelOffset(), 0) << "another code goes to the base";
}

// A rebuild needs both a run and a data step, so each failing row takes away just one of the two.
struct RebuildCase {
    const char* name;
    int runRows;
    bool dataStep;
    bool rebuilt;
};

void PrintTo(const RebuildCase& rebuild, std::ostream* out) {
    *out << rebuild.name;
}

class StatisticsRebuildTest : public StatisticsViewTest, public testing::WithParamInterface<RebuildCase> {};

TEST_P(StatisticsRebuildTest, APaintRebuildsTheStatisticsWhileRunsAndADataStepExist) {
    const RebuildCase& rebuild = GetParam();
    m_views.m_runList.m_rows = rebuild.runRows;
    gKvTestPtr = KvTestPtr(new KvTest);
    if (rebuild.dataStep)
        gKvTestPtr->steps() = {MakeTestStep(L"KvDataStep", 1, {})};
    // Set by hand before the paint, so a clear flag afterwards can only come from the view's work.
    gKvTestPtr->setStatisticsDirty(true);
    FormSigmaDataView view(0, 0, 640, 120);
    view.build();
    view.paintContent(SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSDeviceContext));
    EXPECT_EQ(!gKvTestPtr->statisticsDirty(), rebuild.rebuilt);
}

INSTANTIATE_TEST_SUITE_P(Paints, StatisticsRebuildTest,
                         testing::Values(RebuildCase{"RunsAndADataStep", 2, true, true},
                                         RebuildCase{"NoRuns", 0, true, false},
                                         RebuildCase{"NoDataStep", 3, false, false}),
                         [](const testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

TEST_F(StatisticsViewTest, NoCurrentTestPaintsWithoutRebuilding) {
    // One run is present, so the missing current test is the only thing that keeps the paint from
    // rebuilding.
    m_views.m_runList.m_rows = 1;
    FormSigmaDataView view(0, 0, 640, 120);
    view.build();
    EXPECT_NO_THROW(view.paintContent(SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSDeviceContext)));
}

} // namespace
