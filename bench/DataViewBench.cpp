// The data view over a long run list, each beside a peer in the same run.
//
// Goals: a visible page of 30 rows x 60 columns of a test with 2,000 runs x 60 results painted in under
// 5 ms, the same at 200 runs (flat in runs), beside the plain list window of the same page (the numbered
// list that bench/ListWindowBench paints); the sort of 1,000 and 10,000 rows growing as n log n
// ("per_nlogn_ns" stays level), beside a plain sort of the same keys.
#include "BenchRuntimeFolder.h"
#include "InTurns.h"

#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "ListViewDrawing.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPDeviceContext.h"
#include "NumberedListView.h"
#include "OSMainAccess.h"
#include "RunTemplateManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 60;
constexpr int kColumnWidth = 60;
constexpr int kPageRows = 30;
constexpr int kWidth = kColumns * kColumnWidth;
constexpr int kHeight = (kPageRows + 1) * RunTemplateManager::kRowHeight;

// Text styles as bench/ListWindowBench makes them, and run ids without the random source.
class BenchOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSTextStyle(name, size, flags));
    }
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"RUN-" + std::to_wstring(++m_made)); }

private:
    int m_made = 0;
};

KvCoefficientPtr Result(const std::wstring& label, const std::wstring& value) {
    auto coefficient = MakeCounted<KvCoefficient>();
    coefficient->setValueHolder(
        MakeCounted<CoefficientField>(L"CoefValue", value, 1, ZendalDataNumber4(10), 13, 0));
    coefficient->setLabel(label);
    return coefficient;
}

std::wstring Label(int column) {
    return L"Result" + std::to_wstring(column);
}

// The current test: a data step of 60 results, one value column each, and `runs` runs holding the 60
// results with the run-record values before them; a user who may author tests.
class LongRunList {
public:
    explicit LongRunList(int runs) {
        UsePrivateRuntimeFolder();
        ::setenv("VANTREL_DATA_DIR", std::getenv("VANTREL_RUNTIME_DIR"), 1);
        const SmartCountedPtr<ZendalSecurityUser> user(new ZendalSecurityUser);
        user->addField(L"cId", L"Bench", 0);
        user->addField(L"TestAuthoring", L"AccessReadWrite", 0);
        m_users.setCurrentUser(user);
        gKvTestPtr = KvTestPtr(new KvTest);
        const SmartCountedPtr<KvDataStep> dataStep(new KvDataStep);
        for (int column = 0; column < kColumns; ++column) {
            dataStep->dataCoefficients()->push_back(Result(Label(column), L"0"));
            gKvTestPtr->dataViewColInfos().push_back(
                DataViewColInfo::make(1, Label(column), true, true, kColumnWidth, false, 1, 0, -1));
        }
        gKvTestPtr->steps().push_back(dataStep);
        for (int i = 0; i < runs; ++i) {
            const KvRunPtr run = MakeCounted<KvRun>();
            for (const wchar_t* record : {L"Batch", L"User", L"Outcome", L"Date", L"Time"})
                run->coefficients().push_back(Result(record, L"x"));
            for (int column = 0; column < kColumns; ++column)
                run->coefficients().push_back(
                    Result(Label(column), std::to_wstring((i * 7919 + column) % 1000)));
            gKvTestPtr->runs().push_back(run);
        }
        gKvTestPtr->rebuildShownRuns();
    }
    ~LongRunList() { gKvTestPtr.reset(); }

private:
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
};

void BM_DataViewPage(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    DefaultColorCatalog colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped useColours(&colours);
    ListViewDrawing::installIfNone();
    const int runs = static_cast<int>(state.range(0));
    LongRunList test(runs);
    RunTemplateManager view;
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
    }
    cairo_surface_destroy(surface);
}

void BM_SortRows(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    const int rows = static_cast<int>(state.range(0));
    LongRunList test(rows);
    RunTemplateManager view;
    view.columnOptionsRequested(7);
    std::vector<double> keys;
    for (int row = 0; row < rows; ++row)
        keys.push_back(gKvTestPtr->runs()[static_cast<std::size_t>(row)]
                           ->findCoefficientByLabel(Label(7))
                           ->valueHolder()
                           ->toDouble());
    const double oursNs = TimeInTurns<1>(
        state, "plain_sort", [&] { view.sortRows(); },
        [&] {
            std::vector<double> copy = keys;
            std::stable_sort(copy.begin(), copy.end(), std::greater<>());
            benchmark::DoNotOptimize(copy.data());
        });
    state.counters["per_nlogn_ns"] = oursNs / (rows * std::log2(static_cast<double>(rows)));
}

} // namespace

BENCHMARK(BM_DataViewPage)->Arg(200)->Arg(2000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);
