/*
 * Times the repaint of a list window scrolled to the middle of its rows, at 1000 and at 100000
 * rows, so a cost that grows with the row count shows as a gap between the two results. The window
 * paints onto a cairo image, which is checked for rows without text once the timing is over.
 */
#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPDeviceContext.h"
#include "NumberedListView.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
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

void PaintVisiblePage(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    // Declared ahead of the list, both scopes outlive it.
    OSMainAccess::Scoped useOSMain(osMain);
    DefaultColorCatalog colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped useColours(&colours);

    // 30 columns of 100 pixels with a header and numbered cells.
    NumberedListView view(static_cast<int>(state.range(0)), NumberedListView::Shape{});
    SmartCountedPtr<ZendalLayoutListWindow> list(new ZendalLayoutListWindow(0, 0, 1280, 800, &view));
    list->setFirstRow(static_cast<int>(state.range(0)) / 2);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
    {
        // The block drops this reference before the surface is read and destroyed.
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        for (auto _ : state) {
            list->paintContent(dc);
            // Puts any drawing cairo still holds back into the timed work.
            cairo_surface_flush(surface);
        }
    }
    // Every row of the page below the header shows its numbers.
    if (ListRowsWithoutText(*list, surface) != 0)
        state.SkipWithError("a row of the page was painted without its texts");
    // Reached after a failed check too, as SkipWithError does not return from the function.
    cairo_surface_destroy(surface);
}

} // namespace

BENCHMARK(PaintVisiblePage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
