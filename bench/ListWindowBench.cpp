#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

namespace {

class BenchOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSTextStyle(name, size, flags));
    }
};

// 30 columns of 100 pixels with a header and numbered cells.
class BenchView : public ZendalListView {
public:
    explicit BenchView(int rows) : m_rows(rows) {}
    int rowCount() override { return m_rows; }
    int columnCount() override { return 30; }
    int columnWidth(int) override { return 100; }
    int rowHeight() override { return 32; }
    bool hasHeaderRow() override { return true; }
    bool hasLineBelow(int) override { return true; }
    bool showsScrollIndicator() override { return true; }
    std::wstring columnHeader(int column) override { return L"Column " + std::to_wstring(column); }
    std::wstring cellText(int column, int row, int) override {
        return std::to_wstring(row) + L"." + std::to_wstring(column);
    }
    ListViewColour cellTextColour(int, int) override { return ListViewColour{}; }

private:
    int m_rows;
};

void PaintVisiblePage(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    DefaultColorCatalog colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped useColours(&colours);

    BenchView view(static_cast<int>(state.range(0)));
    SmartCountedPtr<ZendalLayoutListWindow> list(new ZendalLayoutListWindow(0, 0, 1280, 800, &view));
    list->setFirstRow(static_cast<int>(state.range(0)) / 2);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
    {
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        for (auto _ : state) {
            list->paintContent(dc);
            cairo_surface_flush(surface);
        }
    }
    cairo_surface_destroy(surface);
}

} // namespace

BENCHMARK(PaintVisiblePage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
