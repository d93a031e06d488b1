#include "DataViewFixture.h"
#include "GoldenImage.h"
#include "ListViewDrawing.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {

// The view's first `rows` rows as the list window lays them out, at the scale.
void DrawRows(RunTemplateManager& view, const TestSurface& surface, int rows, double scale) {
    const int rowHeight = static_cast<int>(std::lround(RunTemplateManager::kRowHeight * scale));
    const SmartCountedPtr<NimbralOSXPDeviceContext> xp(new NimbralOSXPDeviceContext(surface.surface()));
    const SmartCountedPtr<NimbralOSDeviceContext> dc(xp);
    const ZendalListView::Style style = OSMainAccess::current()->newTextStyle(
        L"Segoe UI Semibold", static_cast<int>(std::lround(16 * scale)), 0);
    // The list window clips to itself before it draws its cells.
    dc->clipToRect(0, 0, cairo_image_surface_get_width(surface.surface()), rows * rowHeight);
    for (int row = 0; row < rows; ++row) {
        int left = 0;
        for (int column = 0; column < view.columnCount(); ++column) {
            const int right = left + static_cast<int>(std::lround(view.columnWidth(column) * scale));
            view.drawCell(dc, view.columnCount(), column, 0, row, left, row * rowHeight, right,
                          (row + 1) * rowHeight, style, scale);
            left = right;
        }
    }
    cairo_surface_flush(surface.surface());
}

int RowsWidth(RunTemplateManager& view, double scale) {
    int width = 0;
    for (int column = 0; column < view.columnCount(); ++column)
        width += static_cast<int>(std::lround(view.columnWidth(column) * scale));
    return width;
}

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

    const int rowHeight = static_cast<int>(std::lround(RunTemplateManager::kRowHeight * c.scale));
    TestSurface surface(RowsWidth(m_view, c.scale), 2 * rowHeight);
    DrawRows(m_view, surface, 2, c.scale);
    EXPECT_EQ(CompareWithGolden(surface, c.golden), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, DataViewDrawingTest,
                         testing::Values(RowsCase{"data-view-rows", 1.0},
                                         RowsCase{"data-view-rows-printed", 3.0}),
                         [](const testing::TestParamInfo<RowsCase>& info) {
                             return info.param.scale == 1.0 ? "Screen" : "Printed";
                         });

// Every cell's answers and pixels.
struct PageAnswers {
    std::vector<std::wstring> answers;
    std::vector<unsigned char> pixels;
};

PageAnswers AnswersOf(RunTemplateManager& view) {
    PageAnswers page;
    for (int row = 0; row < view.rowCount(); ++row)
        for (int column = 0; column < view.columnCount(); ++column) {
            const ListViewColour colour = view.cellTextColour(column, row);
            page.answers.push_back(view.cellText(column, row, 0) + L"|" + view.cellText(column, row, 1) +
                                   L"|" + std::to_wstring(colour.m_red) + L"," +
                                   std::to_wstring(colour.m_green) + L"," + std::to_wstring(colour.m_blue) +
                                   L"|" + std::to_wstring(view.cellFieldKind(column, row)) + L"|" +
                                   view.headerCaption(column));
        }
    const TestSurface surface(RowsWidth(view, 1.0), view.rowCount() * RunTemplateManager::kRowHeight);
    DrawRows(view, surface, view.rowCount(), 1.0);
    const unsigned char* const data = cairo_image_surface_get_data(surface.surface());
    page.pixels.assign(data, data + cairo_image_surface_get_stride(surface.surface()) *
                                        cairo_image_surface_get_height(surface.surface()));
    return page;
}

// Within a paint (from rebuildRows to paintFinished) the cells answer and draw as single queries do; the
// paint's lookups end with it, so a coefficient relabelled after one paint shows as such in the next.
TEST_F(DataViewTest, APaintAnswersAsSingleQueriesAndForgetsItsLookups) {
    ListViewDrawing::installIfNone();
    setBigCenterMode(L"Zodi-GraphsView");
    for (const wchar_t* limit : {L"0", L"10"})
        m_peak->addTolerance(
            CoefficientFieldPtr(new CoefficientField(L"limit", limit, 1, ZendalDataNumber4(500), 13, 0)));
    addRun(3, L"7.5", L"", L"ok")->setSelected(1);
    addRun(4, L"2", L"B");
    addRun(5, L"", L"B");
    addRun(-6, L"-", L"", L"late");
    gKvTestPtr->dataViewColInfos().push_back(
        DataViewColInfo::make(1, L"Extra", true, true, 90, false, 1, 0, -1));
    gKvTestPtr->runs()[0]->coefficients().push_back(LabelledValue(L"Extra", L"12", 13));
    ASSERT_TRUE(m_view.collapseBatch(gKvTestPtr->runs()[1]));
    for (int paint = 0; paint < 3; ++paint)
        m_view.paintFinished();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_view.clearRowsBuilt();
        // A first pass marks the runs whose results are missing, which greys their later cells.
        AnswersOf(m_view);
        const PageAnswers single = AnswersOf(m_view);
        m_view.rebuildRows();
        const PageAnswers painted = AnswersOf(m_view);
        EXPECT_EQ(painted.answers, single.answers);
        EXPECT_TRUE(painted.pixels == single.pixels);
        m_view.paintFinished();
        // The next paint meets a run whose Peak became another result.
        gKvTestPtr->runs()[0]->coefficients()[3]->setLabel(L"Width");
    }
    EXPECT_EQ(m_view.cellText(2, 0, 0), L"...");
}

// What a paint found is kept for the next one: a coefficient renamed or given another id in place, a run's
// list changed, a run removed, all show in the next paint, sorted, as a view that never painted shows them.
TEST_F(DataViewTest, LookupsKeptForTheNextPaintFollowRenamesAndListChanges) {
    ListViewDrawing::installIfNone();
    const KvRunPtr first = addRun(3, L"7.5", L"", L"ok");
    const KvRunPtr second = addRun(4, L"2");
    addRun(5, L"9", L"", L"late");
    const KvCoefficientPtr spare = LabelledValue(L"Spare", L"8", 13);
    first->coefficients().push_back(spare);
    // Held before the paints: changing them does not go through the runs.
    const KvCoefficientPtr firstPeak = std::as_const(*first).coefficients()[3];
    const KvCoefficientPtr secondPeak = std::as_const(*second).coefficients()[3];
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a Peak renamed", [&] { firstPeak->setLabel(L"Width"); }},
        {"a later coefficient takes the label", [&] { spare->setLabel(L"Peak"); }},
        {"it takes another's settings", [&] { spare->copyFrom(*LabelledValue(L"Note", L"1", 13)); }},
        {"it takes a built-in id", [&] { spare->setCoefficientId(ZendalDataGuid(L"CoefComment")); }},
        {"the first Peak back", [&] { firstPeak->setLabel(L"Peak"); }},
        {"a Peak added to a run",
         [&] { second->coefficients().push_back(LabelledValue(L"Peak", L"12", 13)); }},
        {"a run's Peak value", [&] { secondPeak->valueHolder()->fromWideString(L"30"); }},
        {"a run removed",
         [&] {
             gKvTestPtr->runs().erase(gKvTestPtr->runs().begin());
             gKvTestPtr->rebuildShownRuns();
         }},
    };
    m_view.columnOptionsRequested(2);
    m_view.rebuildRows();
    AnswersOf(m_view);
    m_view.paintFinished();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        RunTemplateManager fresh;
        fresh.columnOptionsRequested(2);
        // A first pass marks the runs whose results are missing, which greys their later cells.
        AnswersOf(fresh);
        const PageAnswers expected = AnswersOf(fresh);
        m_view.clearRowsBuilt();
        m_view.rebuildRows();
        const PageAnswers painted = AnswersOf(m_view);
        m_view.paintFinished();
        EXPECT_EQ(painted.answers, expected.answers);
        EXPECT_TRUE(painted.pixels == expected.pixels);
    }
}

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
