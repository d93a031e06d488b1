#include "DataViewFixture.h"
#include "GoldenImage.h"
#include "ListViewDrawing.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"

#include <cmath>

namespace {

struct RowsCase {
    const char* golden;
    double scale;
};

class DataViewDrawingTest : public DataViewTest, public testing::WithParamInterface<RowsCase> {};

// Two rows as the list window lays them out: a selected run whose Peak lies inside its limits (swatch,
// tolerance bar, the two-line limits cell) and a summary row of a batch (plus sign, run range).
TEST_P(DataViewDrawingTest, RowsDrawAsTheGolden) {
    const RowsCase& c = GetParam();
    ListViewDrawing::installIfNone();
    setBigCenterMode(L"Zodi-GraphsView");
    for (const wchar_t* limit : {L"0", L"10"})
        m_peak->addTolerance(
            CoefficientFieldPtr(new CoefficientField(L"limit", limit, 1, ZendalDataNumber4(500), 13, 0)));
    const KvRunPtr selected = addRun(3, L"7.5", L"", L"ok");
    selected->setSelected(1);
    selected->appliedColour() = {0, 160, 0, 0, 0};
    addRun(4, L"2", L"B");
    addRun(5, L"4", L"B");
    ASSERT_TRUE(m_view.collapseBatch(gKvTestPtr->runs()[1]));
    m_view.paintFinished();

    const double s = c.scale;
    const int rowHeight = static_cast<int>(std::lround(RunTemplateManager::kRowHeight * s));
    int width = 0;
    for (int column = 0; column < m_view.columnCount(); ++column)
        width += static_cast<int>(std::lround(m_view.columnWidth(column) * s));
    TestSurface surface(width, 2 * rowHeight);
    const SmartCountedPtr<NimbralOSXPDeviceContext> xp(new NimbralOSXPDeviceContext(surface.surface()));
    const SmartCountedPtr<NimbralOSDeviceContext> dc(xp);
    const ZendalListView::Style style =
        OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", static_cast<int>(std::lround(16 * s)), 0);
    // The list window clips to itself before it draws its cells.
    dc->clipToRect(0, 0, width, 2 * rowHeight);
    for (int row = 0; row < 2; ++row) {
        int left = 0;
        for (int column = 0; column < m_view.columnCount(); ++column) {
            const int right = left + static_cast<int>(std::lround(m_view.columnWidth(column) * s));
            m_view.drawCell(dc, m_view.columnCount(), column, 0, row, left, row * rowHeight, right,
                            (row + 1) * rowHeight, style, s);
            left = right;
        }
    }
    cairo_surface_flush(surface.surface());
    EXPECT_EQ(CompareWithGolden(surface, c.golden), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, DataViewDrawingTest,
                         testing::Values(RowsCase{"data-view-rows", 1.0},
                                         RowsCase{"data-view-rows-printed", 3.0}),
                         [](const testing::TestParamInfo<RowsCase>& info) {
                             return info.param.scale == 1.0 ? "Screen" : "Printed";
                         });

TEST_F(DataViewTest, WithoutATestNothingIsDrawn) {
    TestSurface surface(40, 40);
    const SmartCountedPtr<NimbralOSXPDeviceContext> xp(new NimbralOSXPDeviceContext(surface.surface()));
    gKvTestPtr.reset();
    EXPECT_EQ(m_view.drawCell(SmartCountedPtr<NimbralOSDeviceContext>(xp), 1, 0, 0, 0, 0, 0, 40, 40, {}, 1.0),
              0);
    cairo_surface_flush(surface.surface());
    EXPECT_EQ(surface.rgb(20, 20), 0xFFFFFFu);
}

} // namespace
