// The tolerance view, the statistics view and the printing of the data view over a long run list, each
// beside a plain numbered list of the same shape in the same run.
//
// Goals: the tolerance view's rebuild and paint of its visible page (30 rows) for a test of 2,000 runs x 60
// results under 10 ms ("page_ms"), also after a change of one run, with the figures of matching every run
// afresh and of checking every row; the statistics view's paint with and without recomputing; the data
// view of 5,000 runs printed into a PDF: pages per second, the share of the pagination in the print, the
// file size; the pagination linear in the rows ("per_row_ns" stays level from 1,000 to 20,000 runs).
#include "DataViewBenchSupport.h"
#include "InTurns.h"

#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "ListPrintLayout.h"
#include "ListViewDrawing.h"
#include "ListViewPrinting.h"
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPImage.h"
#include "NimbralOSXPPrinting.h"
#include "NumberPrinting.h"
#include "NumberedListView.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "PrintWidthScale.h"
#include "PrinterSpooler.h"
#include "PrintoutsManager.h"
#include "RunManager.h"
#include "RunTemplateManager.h"
#include "SigmaManager.h"
#include "ToleranceViewManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutListWindow.h"
#include "ZendiTextConversion.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace {

using DataViewBench::kColumns;
using DataViewBench::kColumnWidth;
using DataViewBench::kPageRows;
using DataViewBench::LongRunList;
using DataViewBench::Value;

constexpr int kToleranceColumnWidth = 100;

// The bench's main object, with the current date and time and pictures read from files (the logos).
class PrintingOSMain : public DataViewBench::BenchOSMain {
public:
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
        now->setToNow();
        return now;
    }
    SmartCountedPtr<NimbralOSImage> newImageFromFile(const std::wstring& path) override {
        SmartCountedPtr<NimbralOSImage> image(new NimbralOSXPImage);
        image->loadFile(path);
        return image;
    }
};

// A machine without printers: the document stays the PDF file it is given.
class NoPrinters : public PrinterSpooler {
public:
    std::vector<std::wstring> printerNames() override { return {}; }
    std::wstring defaultPrinter() override { return {}; }
    bool paperSize(const std::wstring&, double&, double&) override { return false; }
    bool submit(const std::wstring&, const std::string&, const std::wstring&, std::wstring&) override {
        return false;
    }
};

// What every run view needs: the main object, the colours, the run list, the data view as the one the
// statistics view reads, the printouts settings and the printing of list views.
class RunViewsSession {
public:
    RunViewsSession() {
        ListViewDrawing::installIfNone();
        ZendalListViewDrawing::install(&ListViewPrinting::instance());
    }
    ~RunViewsSession() { ZendalListViewDrawing::install(nullptr); }
    RunViewsSession(const RunViewsSession&) = delete;
    RunViewsSession& operator=(const RunViewsSession&) = delete;

    RunTemplateManager m_dataView;

private:
    SmartCountedPtr<NimbralOSMain> m_osMain{new PrintingOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    DefaultColorCatalog m_colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped m_useColours{&m_colours};
    RunManager m_runs;
    ZendalInstanceSeam<RunManager>::Scoped m_useRuns{&m_runs};
    ZendalInstanceSeam<RunTemplateManager>::Scoped m_useDataView{&m_dataView};
    SigmaManager m_statistics;
    ZendalInstanceSeam<SigmaManager>::Scoped m_useStatistics{&m_statistics};
    PrintoutsManager m_printouts;
    ZendalInstanceSeam<PrintoutsManager>::Scoped m_usePrintouts{&m_printouts};
};

// Paints ours and the plain list of its shape into one image surface, in turns; answers ours in ns.
template <class BeforePaint>
double PaintInTurns(benchmark::State& state, ZendalListView& ours, NumberedListView& plain, int width,
                    int height, int firstRow, BeforePaint&& beforePaint) {
    const SmartCountedPtr<ZendalLayoutListWindow> oursList(
        new ZendalLayoutListWindow(0, 0, width, height, &ours));
    const SmartCountedPtr<ZendalLayoutListWindow> plainList(
        new ZendalLayoutListWindow(0, 0, width, height, &plain));
    oursList->setFirstRow(firstRow);
    plainList->setFirstRow(firstRow);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    double oursNs = 0.0;
    {
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        oursNs = TimeInTurns<1>(
            state, "plain_list",
            [&] {
                beforePaint();
                oursList->paintContent(dc);
                cairo_surface_flush(surface);
            },
            [&] {
                plainList->paintContent(dc);
                cairo_surface_flush(surface);
            });
        // Each list, painted once more on its own, shows texts in every row of its page.
        for (ZendalLayoutListWindow* list : {oursList.get(), plainList.get()}) {
            list->paintContent(dc);
            if (ListRowsWithoutText(*list, surface) != 0) {
                state.SkipWithError("a row of the page was painted without its texts");
                break;
            }
        }
    }
    cairo_surface_destroy(surface);
    state.counters["page_ms"] = oursNs / 1e6;
    return oursNs;
}

// Null when the pages hold every row of the view once, in order, in every block of columns they are
// printed in (the blocks side by side from the first column to the last); else what is wrong.
const char* PagesError(const std::vector<PrintPage>& pages, int rows, int columns) {
    std::map<int, std::pair<int, int>> blocks; // first column: last column, next row
    for (const PrintPage& page : pages) {
        auto& [lastColumn, next] = blocks.try_emplace(page.m_firstColumn, page.m_lastColumn, 0).first->second;
        if (lastColumn != page.m_lastColumn)
            return "the printed pages split the columns unevenly";
        for (const int row : page.m_rows)
            if (row != next++)
                return "the printed pages leave out or repeat rows";
    }
    int column = 0;
    for (const auto& [first, block] : blocks) {
        if (first != column || block.second != rows)
            return first != column ? "the printed pages leave out columns" : "the printed pages leave out rows";
        column = block.first + 1;
    }
    return column == columns ? nullptr : "the printed pages leave out columns";
}

// What changes before each paint of the tolerance view.
enum ToleranceChange { kNothing = 0, kOneRun = 1, kEveryRun = 2, kEveryRowChecked = 3, kWholeRebuild = 4 };

// The tolerance view's page: each paint rebuilds the rows (keeping those of unchanged runs, checking the
// tolerances of the changed ones) and paints 30 of them. Before each paint nothing changes, one run in the
// middle takes a new result object (as when its results are recomputed into new coefficients), every run
// is matched and checked afresh (as after an edit of the definitions), every row's tolerances are checked
// again (as printing does), or both.
void BM_ToleranceViewPage(benchmark::State& state) {
    RunViewsSession session;
    const int runs = static_cast<int>(state.range(0));
    const auto change = static_cast<ToleranceChange>(state.range(1));
    LongRunList test(runs, true);
    ToleranceViewManager view;
    const int columns = view.columnCount();
    const int rows = view.rowCount();
    NumberedListView plain(rows, {columns, kToleranceColumnWidth, ToleranceViewManager::kRowHeight, false});
    KvCoefficientPtr& changed = gKvTestPtr->runs()[static_cast<std::size_t>(runs / 2)]->coefficients().back();
    KvCoefficientPtr other = DataViewBench::Result(changed->label(), L"500", true);
    PaintInTurns(state, view, plain, columns * kToleranceColumnWidth,
                 (kPageRows + 1) * ToleranceViewManager::kRowHeight, rows / 2, [&] {
                     if (change == kOneRun)
                         std::swap(changed, other);
                     if (change == kEveryRun || change == kWholeRebuild)
                         view.forgetRows();
                     if (change == kEveryRowChecked || change == kWholeRebuild)
                         benchmark::DoNotOptimize(view.rows().size());
                 });
    state.counters["rows"] = rows;
    if (state.error_occurred())
        return;
    // A row for every result of every run, with the run's value and the verdict of the limits 100 and 900
    // (the changed run's result holds either value).
    const std::vector<ToleranceViewRow>& built = view.rows();
    if (built.size() != static_cast<std::size_t>(runs * kColumns)) {
        state.SkipWithError("the tolerance view does not hold a row for every result of every run");
        return;
    }
    for (const ToleranceViewRow& row : built) {
        const int column = std::stoi(row.definition->label().substr(6));
        const double value = row.runCoefficient->valueHolder()->toDouble();
        const bool swapped = row.runIndex == runs / 2 && column == kColumns - 1 && value == 500.0;
        if (value != Value(row.runIndex, column) && !swapped) {
            state.SkipWithError("a tolerance row shows another run's value");
            return;
        }
        if (value != 100.0 && value != 900.0 && row.runCoefficient->getPassTolerances() != (value > 100.0 && value < 900.0)) {
            state.SkipWithError("a tolerance row's verdict is not that of its limits");
            return;
        }
    }
}

// The statistics view under the data view, its six rows painted; with recomputation (argument 1), the
// statistics of the 60 columns are worked out again before every paint, as after a change of selection.
void BM_StatisticsViewPage(benchmark::State& state) {
    RunViewsSession session;
    LongRunList test(static_cast<int>(state.range(0)));
    const bool recompute = state.range(1) != 0;
    SigmaManager view;
    NumberedListView plain(SigmaManager::kRowCount, {kColumns, kColumnWidth, 32, false});
    PaintInTurns(state, view, plain, kColumns * kColumnWidth, (SigmaManager::kRowCount + 1) * 32, 0,
                 [recompute] {
                     if (recompute)
                         gKvTestPtr->setStatisticsDirty(true);
                 });
    if (state.error_occurred())
        return;
    // The largest, smallest and mean value of each result column over the runs (the first column holds
    // the rows' names).
    const int runs = static_cast<int>(state.range(0));
    for (int column = 1; column < kColumns; ++column) {
        int largest = 0;
        int smallest = 1000;
        double sum = 0.0;
        for (int run = 0; run < runs; ++run) {
            largest = std::max(largest, Value(run, column));
            smallest = std::min(smallest, Value(run, column));
            sum += Value(run, column);
        }
        if (Vantrel::Units::ReadNumberText(view.cellText(column, 0, 0)) != largest ||
            Vantrel::Units::ReadNumberText(view.cellText(column, 1, 0)) != smallest ||
            std::fabs(Vantrel::Units::ReadNumberText(view.cellText(column, 3, 0)) - sum / runs) > 0.5) {
            state.SkipWithError("a column's statistics are not those of its values");
            return;
        }
    }
}

std::string PdfPath(const char* name) {
    const std::string folder = std::string(std::getenv("VANTREL_DATA_DIR")) + "/out";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// The view printed as the run report prints it: a document of its own, every row, no graph.
int PrintIntoPdf(NoPrinters& spooler, ZendalListView& view, const std::string& pdf) {
    const SmartCountedPtr<NimbralOSXPPrinting> job(
        new NimbralOSXPPrinting(&spooler, Vantrel::Text::FromUtf8(pdf)));
    if (!job->beginDocument() || !job->beginPage())
        return 0;
    view.printPages(*job, false, false, true, false, {});
    const int pages = job->pageCount();
    job->endDocument();
    return pages;
}

// The layout printPages ends its scale search with (1.0, 0.9, ... until one column page suffices), the
// print width scale left at that scale; answers the scale.
double FitToPage(NimbralOSXPPrinting& job, ZendalListView& view, ListPrintLayout& layout) {
    double scale = 1.0;
    for (;; scale -= 0.1) {
        layout = ListPrintLayout();
        layout.begin(job);
        ReadPageSetup(job, layout, scale, scale);
        SetPrintWidthScale(scale);
        view.paginate(job, layout, false, false, false, {});
        if (layout.m_columnPageCount <= 1 || scale - 0.1 < 0.01)
            return scale;
    }
}

// The data view of 5,000 runs printed into a PDF beside the plain list of the same rows and columns.
void BM_DataViewPdf(benchmark::State& state) {
    RunViewsSession session;
    const int runs = static_cast<int>(state.range(0));
    LongRunList test(runs);
    NumberedListView plain(runs, {kColumns, kColumnWidth, RunTemplateManager::kRowHeight, false});
    NoPrinters spooler;
    const std::string oursPdf = PdfPath("dataview.pdf");
    const std::string plainPdf = PdfPath("plain.pdf");
    int pages = 0;
    const double oursNs = TimeInTurns<1>(
        state, "plain_list", [&] { pages = PrintIntoPdf(spooler, session.m_dataView, oursPdf); },
        [&] { PrintIntoPdf(spooler, plain, plainPdf); });
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / (oursNs / 1e9);
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(oursPdf));
    state.counters["plain_pdf_bytes"] = static_cast<double>(std::filesystem::file_size(plainPdf));

    // One pagination at the scale the print found, against the whole print.
    const SmartCountedPtr<NimbralOSXPPrinting> job(
        new NimbralOSXPPrinting(&spooler, Vantrel::Text::FromUtf8(PdfPath("paginate.pdf"))));
    job->beginDocument();
    job->beginPage();
    ListPrintLayout layout;
    const double scale = FitToPage(*job, session.m_dataView, layout);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PrintPage> laidOut = session.m_dataView.paginate(*job, layout, false, false, false, {});
    const double paginateNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    SetPrintWidthScale(1.0);
    job->endDocument();
    state.counters["scale"] = scale;
    state.counters["paginate_ms"] = paginateNs / 1e6;
    state.counters["paginate_share"] = paginateNs / oursNs;
    // The print has the pages its pagination lays out, every row on one of them.
    if (const char* const wrong = PagesError(laidOut, runs, kColumns))
        state.SkipWithError(wrong);
    else if (pages < static_cast<int>(laidOut.size()) || state.counters["pdf_bytes"] <= 0)
        state.SkipWithError("the print did not make every page laid out");
}

// The pagination alone at the scale the print finds (the 60 columns on one A4 landscape page width),
// beside the plain list of the same rows: "per_row_ns" level from 1,000 to 20,000 runs means linear in the
// rows.
void BM_DataViewPaginate(benchmark::State& state) {
    RunViewsSession session;
    const int runs = static_cast<int>(state.range(0));
    LongRunList test(runs);
    NumberedListView plain(runs, {kColumns, kColumnWidth, RunTemplateManager::kRowHeight, false});
    NoPrinters spooler;
    const SmartCountedPtr<NimbralOSXPPrinting> job(
        new NimbralOSXPPrinting(&spooler, Vantrel::Text::FromUtf8(PdfPath("paginate.pdf"))));
    job->beginDocument();
    job->beginPage();
    ListPrintLayout layout;
    state.counters["scale"] = FitToPage(*job, session.m_dataView, layout);
    std::vector<PrintPage> pages;
    std::vector<PrintPage> plainPages;
    const double oursNs = TimeInTurns<1>(
        state, "plain_list", [&] { pages = session.m_dataView.paginate(*job, layout, false, false, false, {}); },
        [&] { plainPages = plain.paginate(*job, layout, false, false, false, {}); });
    SetPrintWidthScale(1.0);
    job->endDocument();
    state.counters["pages"] = static_cast<double>(pages.size());
    if (const char* const wrong = PagesError(pages, runs, kColumns))
        state.SkipWithError(wrong);
    else if (PagesError(plainPages, runs, kColumns))
        state.SkipWithError("the plain list's pages do not hold every row");
    state.counters["per_row_ns"] = oursNs / runs;
}

} // namespace

BENCHMARK(BM_ToleranceViewPage)
    ->Args({200, kNothing})
    ->Args({2000, kNothing})
    ->Args({2000, kOneRun})
    ->Args({2000, kEveryRun})
    ->Args({2000, kEveryRowChecked})
    ->Args({2000, kWholeRebuild})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsViewPage)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataViewPdf)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataViewPaginate)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
