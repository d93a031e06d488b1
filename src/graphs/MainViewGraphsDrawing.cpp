// The graph pane's drawing: the tabs, the active view, the loading overlay, and the active view copied
// to the clipboard or printed.
#include "MainViewGraphs.h"

#include "CurrentGraphKind.h"
#include "GraphWindow.h"
#include "MainLog.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "RunViewsAccess.h"
#include "RunsLoadingCount.h"
#include "ToolSetup.h"

#include <cairo.h>

namespace {

constexpr NimbralOSColor kGrey{128, 128, 128, 0, false};
using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
// The tab marks: radius 20, inset 10 at the sides and 5 at the top, 10 below the strip.
constexpr int kTabMarkDiameter = 40;
constexpr int kTitleDrop = 5;
constexpr int kDragBandHeight = 12;
// The graph area's clip starts here (the tab strip plus the graph window's top margin line).
constexpr int kViewClipTop = 56;
constexpr int kLoadingDotRadius = 5;
constexpr int kLoadingDotStep = 20;
constexpr int kLoadingDots = 10;
constexpr double kPrintGapBelowOffset = 20.0;

// The active view may be copied or printed: the test has views, a run is shown and the window exists.
ZendalLayoutWindow::Window PrintableActiveView() {
    if (!gKvTestPtr || gKvTestPtr->graphViews().empty() || !GraphPaneShowsRuns())
        return {};
    return MainViewGraphs::activeViewWindow();
}

} // namespace

bool GraphPaneShowsRuns() {
    return gKvTestPtr && (RunViewsAccess::current().selectedRun() || gKvTestPtr->isRunning());
}

void MainViewGraphs::draw(DeviceContext dc) {
    if (!gKvTestPtr)
        return;
    const KvTest& test = *gKvTestPtr;
    const bool noRunShown = RunViewsAccess::current().countSelectedRuns() == 0 && !test.isRunning();
    if (test.graphViews().empty() || noRunShown) {
        // Wrapped, so that a narrow pane (the builder's) shows the whole notice.
        dc->drawPhraseWrapped(0, 0, width(), height(), textColour(), ZendalDataGuid(L"NoRunsSelectedForGraph"),
                              textStyle(), false);
        return;
    }
    PrepareAnnotationsForDrawing();
    drawTabs(dc);
    dc->saveClip();
    dc->clipToRect(0, kViewClipTop, width(), kViewClipTop + height());
    drawActiveView(dc);
    dc->clearClip();
    dc->restoreClip();
}

void MainViewGraphs::drawTabs(DeviceContext dc) {
    const std::vector<Vantrel::Geometry::Rectangle2>& rects = tabRects();
    if (rects.empty())
        return;
    const auto& first = rects.front();
    dc->fillRect(0, static_cast<int>(first.m_y), width(), static_cast<int>(first.m_y + first.m_height), kGrey);
    const bool dragging = m_dragState == kPressedOnTab || m_dragState == kDraggingAlongTabs;
    const std::vector<std::wstring>& titles = tabTitles();
    for (std::size_t index = 0; index < rects.size(); ++index) {
        const auto& rect = rects[index];
        if (rect.m_width <= 0.0)
            continue;
        const int left = static_cast<int>(rect.m_x);
        const int top = static_cast<int>(rect.m_y);
        const int right = static_cast<int>(rect.m_x + rect.m_width);
        const int bottom = static_cast<int>(rect.m_y + rect.m_height);
        const auto tab = static_cast<std::int32_t>(index);
        const bool marked = dragging ? tab == m_pressedTab : tab == activeViewIndex;
        if (dragging)
            dc->fillRect(left, bottom, right, bottom + kDragBandHeight, kWhite);
        NimbralOSColor titleColour = kBlack;
        if (marked) {
            dc->fillRoundRectSmooth(left + 10, top + 5, right - 10, bottom + 10, kTabMarkDiameter,
                                    dragging ? kBlack : kWhite);
            titleColour = dragging ? kWhite : kBlack;
        }
        const std::wstring& title = index < titles.size() ? titles[index] : std::wstring();
        const int drop = marked ? kTitleDrop : 0;
        dc->drawTextCentred(left, top + drop, right, bottom + drop, titleColour, title, textStyle());
    }
}

void MainViewGraphs::drawActiveView(DeviceContext dc) {
    if (const Window window = activeViewWindow())
        window->paint(dc);
}

void MainViewGraphs::endClip(DeviceContext dc) {
    if (RunsLoadingCount.load() > 0) {
        std::int32_t& dot = loadingDotIndex();
        dc->fillCircleSmooth((width() - 200) / 2 + kLoadingDotStep * dot, height() / 2 + 20, kLoadingDotRadius,
                             kGrey);
        dot = (dot + 1) % kLoadingDots;
        dc->drawPhraseCentred(0, 0, width(), height(), kGrey, ZendalDataGuid(L"LoadingGraphData"), textStyle());
    }
    ZendalLayoutWindow::endClip(dc);
}

// ---- copy and print

void CopyGraphToClipboard() {
    const ZendalLayoutWindow::Window window = PrintableActiveView();
    if (!window)
        return;
    PrepareAnnotationsForDrawing();
    const int width = window->width();
    const int height = window->height();
    if (width <= 0 || height <= 0)
        return;
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // A view too large for a picture (or memory) gives a surface in error, without pixels.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        WriteMainLog(L"Copy graph: no picture of " + std::to_wstring(width) + L" x " +
                     std::to_wstring(height) + L" pixels could be made");
        return;
    }
    {
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        dc->fillRect(0, 0, width, height, kWhite);
        dc->setOrigin(0, -window->y());
        window->paint(dc);
    }
    cairo_surface_flush(surface);
    NimbralOSMain::ClipboardImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const unsigned char* const data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* const row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                row[x] & 0x00FFFFFFu;
    }
    cairo_surface_destroy(surface);
    OSMainAccess::current()->setClipboardImage(image);
}

void DrawGraphIntoPrintArea(MainViewGraphs::DeviceContext dc, const GraphPrintLayout& page) {
    const ZendalLayoutWindow::Window window = PrintableActiveView();
    if (!window || !dc || window->width() <= 0 || page.scale <= 0.0)
        return;
    PrepareAnnotationsForDrawing();
    // One scale for all of it: the graph is painted in window pixels, grid, curves, labels and boxes
    // alike, and the page transform alone stretches the window's width over the page's. A second scale
    // for the texts would spread the labels past the grid and cut them to fit cells sized at the first.
    const float scale =
        static_cast<float>(page.pageRight - page.pageLeft) / static_cast<float>(window->width());
    GraphPrintLayout inWindowPixels = page;
    inWindowPixels.scale = 1.0;
    dc->saveTransform();
    dc->setTransform(scale, 0.0, 0.0, scale, page.pageLeft, page.pageTop + page.positionY + kPrintGapBelowOffset);
    {
        const GraphPrintArea area(inWindowPixels);
        window->paintOverlay(dc, nullptr);
    }
    dc->restoreTransform();
}
