// The data view over a long run list, each beside a peer in the same run.
//
// Goals: a visible page of 30 rows x 60 columns of a test with 2,000 runs x 60 results painted in under
// 5 ms, the same at 200 runs (flat in runs), and sorted by a column, beside the plain list window of the
// same page (the numbered list that bench/ListWindowBench paints); the sort of 1,000 and 10,000 rows
// growing as n log n ("per_nlogn_ns" stays level), beside a plain sort of the same keys.
#include "DataViewBenchSupport.h"
#include "InTurns.h"

#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "ListViewDrawing.h"
#include "NimbralOSXPDeviceContext.h"
#include "NumberPrinting.h"
#include "NumberedListView.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "RunTemplateManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutListWindow.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

using DataViewBench::BenchOSMain;
using DataViewBench::kColumns;
using DataViewBench::kColumnWidth;
using DataViewBench::kPageRows;
using DataViewBench::Label;
using DataViewBench::LongRunList;
using DataViewBench::Value;

constexpr int kWidth = kColumns * kColumnWidth;
constexpr int kHeight = (kPageRows + 1) * RunTemplateManager::kRowHeight;
constexpr int kSortColumn = 7;

// The run indexes in the data view's order: as shown, or sorted by a column's value, largest first, equal
// values in shown order.
std::vector<std::int32_t> ExpectedOrder(int runs, bool sorted) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(runs));
    for (int run = 0; run < runs; ++run)
        order[static_cast<std::size_t>(run)] = run;
    if (sorted)
        std::stable_sort(order.begin(), order.end(), [](std::int32_t a, std::int32_t b) {
            return Value(a, kSortColumn) > Value(b, kSortColumn);
        });
    return order;
}

// Null when every row of the page from `firstRow` shows the run the order puts there, each cell with that
// run's value; else what is wrong.
const char* PageError(RunTemplateManager& view, int firstRow, const std::vector<std::int32_t>& order) {
    for (int row = firstRow; row < firstRow + kPageRows; ++row) {
        const std::int32_t run = order[static_cast<std::size_t>(row)];
        if (view.rowItem(row) != run)
            return "a row of the page shows another run";
        for (int column = 0; column < kColumns; ++column)
            if (Vantrel::Units::ReadNumberText(view.cellText(column, row, 0)) != Value(run, column))
                return "a cell of the page shows another value";
    }
    return nullptr;
}

void BM_DataViewPage(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    DefaultColorCatalog colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped useColours(&colours);
    ListViewDrawing::installIfNone();
    const int runs = static_cast<int>(state.range(0));
    LongRunList test(runs);
    RunTemplateManager view;
    // Sorted by a result column (argument 1): every paint sorts the rows again before it draws them.
    const bool sorted = state.range(1) != 0;
    if (sorted)
        view.columnOptionsRequested(kSortColumn);
    // The plain list of the same page: 60 columns of numbered cells, the data view's row height.
    NumberedListView plain(runs, {kColumns, kColumnWidth, RunTemplateManager::kRowHeight, false});
    const SmartCountedPtr<ZendalLayoutListWindow> dataList(
        new ZendalLayoutListWindow(0, 0, kWidth, kHeight, &view));
    const SmartCountedPtr<ZendalLayoutListWindow> plainList(
        new ZendalLayoutListWindow(0, 0, kWidth, kHeight, &plain));
    dataList->setFirstRow(runs / 2);
    plainList->setFirstRow(runs / 2);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    {
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        // The first paint lays out the page's texts and touches the fresh picture; the goal is the repaint.
        const auto first = std::chrono::steady_clock::now();
        dataList->paintContent(dc);
        cairo_surface_flush(surface);
        state.counters["first_page_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        plainList->paintContent(dc);
        cairo_surface_flush(surface);
        const double oursNs = TimeInTurns<1>(
            state, "plain_list",
            [&] {
                dataList->paintContent(dc);
                cairo_surface_flush(surface);
            },
            [&] {
                plainList->paintContent(dc);
                cairo_surface_flush(surface);
            });
        state.counters["page_ms"] = oursNs / 1e6;
        // Each list, painted once more on its own, shows texts in every row of its page.
        for (ZendalLayoutListWindow* list : {dataList.get(), plainList.get()}) {
            list->paintContent(dc);
            if (ListRowsWithoutText(*list, surface) != 0) {
                state.SkipWithError("a row of the page was painted without its texts");
                break;
            }
        }
    }
    const char* const wrong = state.error_occurred() ? nullptr : PageError(view, runs / 2, ExpectedOrder(runs, sorted));
    if (wrong)
        state.SkipWithError(wrong);
    cairo_surface_destroy(surface);
}

void BM_SortRows(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    const int rows = static_cast<int>(state.range(0));
    LongRunList test(rows);
    RunTemplateManager view;
    view.columnOptionsRequested(kSortColumn);
    std::vector<double> keys;
    for (int row = 0; row < rows; ++row)
        keys.push_back(gKvTestPtr->runs()[static_cast<std::size_t>(row)]
                           ->findCoefficientByLabel(Label(kSortColumn))
                           ->valueHolder()
                           ->toDouble());
    std::vector<double> copy;
    const double oursNs = TimeInTurns<1>(
        state, "plain_sort", [&] { view.sortRows(); },
        [&] {
            copy = keys;
            std::stable_sort(copy.begin(), copy.end(), std::greater<>());
            benchmark::DoNotOptimize(copy.data());
        });
    state.counters["per_nlogn_ns"] = oursNs / (rows * std::log2(static_cast<double>(rows)));
    const std::vector<std::int32_t> order = ExpectedOrder(rows, true);
    bool plainSorted = copy.size() == order.size();
    for (std::size_t row = 0; plainSorted && row < copy.size(); ++row)
        plainSorted = copy[row] == Value(order[row], kSortColumn);
    if (view.rowOrder() != order)
        state.SkipWithError("the rows are not in the order of the sort column");
    else if (!plainSorted)
        state.SkipWithError("the plain sort's keys are out of order");
}

} // namespace

BENCHMARK(BM_DataViewPage)
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);
