// The log viewer's frame under a flood: each frame takes 1,000 new lines of 60 characters that the
// reader thread queued (60,000 lines a second at 60 frames) into its list and paints the whole window
// (1000 x 700) as its window loop does. The peer appends the same lines to a vector and draws the same
// page of rows with Pango in a bare loop: the floor of the work.
//
// Goal: a frame at most 16 ms ("ours_ms"), with every line in the list.
#include "BenchRuntimeFolder.h"
#include "LogViewerModel.h"
#include "LogViewerPainter.h"
#include "LogViewerServices.h"

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Vantrel::LogViewer::LogViewerModel;
using Vantrel::LogViewer::LogViewerPainter;
using Vantrel::LogViewer::LogViewerServices;

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr std::size_t kLinesPerFrame = 1000;

std::vector<std::wstring> FloodLines(std::size_t first) {
    std::vector<std::wstring> lines;
    lines.reserve(kLinesPerFrame);
    for (std::size_t i = 0; i < kLinesPerFrame; ++i) {
        std::wstring line = L"KvPullToBreakStep::handleNotify(" + std::to_wstring(first + i) + L", 0) ";
        line.resize(60, L'.');
        lines.push_back(std::move(line));
    }
    return lines;
}

// The floor: the lines kept, and the page's rows drawn one layout each.
class BarePainter {
public:
    BarePainter() : m_font(pango_font_description_from_string("DejaVu Sans 9")) {}
    ~BarePainter() { pango_font_description_free(m_font); }
    void frame(cairo_t* cr, std::vector<std::wstring>&& lines, std::size_t rows) {
        for (std::wstring& line : lines)
            m_lines.push_back(std::move(line));
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, m_font);
        const std::size_t first = m_lines.size() > rows ? m_lines.size() - rows : 0;
        double y = 0;
        for (std::size_t i = first; i < m_lines.size(); ++i) {
            std::string narrow(m_lines[i].begin(), m_lines[i].end());
            pango_layout_set_text(layout, narrow.c_str(), static_cast<int>(narrow.size()));
            cairo_move_to(cr, 2, y);
            pango_cairo_show_layout(cr, layout);
            y += 14;
        }
        g_object_unref(layout);
    }
    std::size_t count() const { return m_lines.size(); }

private:
    PangoFontDescription* m_font;
    std::vector<std::wstring> m_lines;
};

void BM_LogViewerFrameUnderFlood(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    LogViewerServices services;
    LogViewerModel model(services);
    LogViewerPainter painter;
    BarePainter peer;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_t* peerSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    double oursMs = 0.0;
    double peerMs = 0.0;
    double slowestMs = 0.0;
    std::size_t sent = 0;
    std::size_t shown = 0;
    // One frame: ours, then the peer; the milliseconds of each.
    const auto frame = [&](double& ours, double& bare) {
        model.queueLines(FloodLines(sent)); // the reader thread's part
        std::vector<std::wstring> peerLines = FloodLines(sent);
        sent += kLinesPerFrame;
        const Clock::time_point start = Clock::now();
        model.applyQueuedLines();
        cairo_t* cr = cairo_create(surface);
        shown = painter.paint(cr, kWidth, kHeight, model);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const Clock::time_point middle = Clock::now();
        cairo_t* peerCr = cairo_create(peerSurface);
        peer.frame(peerCr, std::move(peerLines), painter.pageRows());
        cairo_destroy(peerCr);
        cairo_surface_flush(peerSurface);
        const Clock::time_point end = Clock::now();
        ours = std::chrono::duration<double, std::milli>(middle - start).count();
        bare = std::chrono::duration<double, std::milli>(end - middle).count();
    };
    // Once untimed: both sides load the font.
    double firstOurs = 0.0;
    double firstBare = 0.0;
    frame(firstOurs, firstBare);
    for (auto _ : state) {
        double ours = 0.0;
        double bare = 0.0;
        frame(ours, bare);
        oursMs += ours;
        slowestMs = std::max(slowestMs, ours);
        peerMs += bare;
    }
    cairo_surface_destroy(surface);
    cairo_surface_destroy(peerSurface);
    const bool same = shown == sent && peer.count() == sent;
    if (!same)
        state.SkipWithError("the list does not hold every line sent");
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / frames;
    state.counters["slowest_ms"] = slowestMs;
    state.counters["bare_ms"] = peerMs / frames;
    state.counters["ratio"] = oursMs / peerMs;
    state.counters["within_16ms"] = slowestMs <= 16.0 ? 1 : 0;
    state.counters["every_line"] = same ? 1 : 0;
}
BENCHMARK(BM_LogViewerFrameUnderFlood)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
