// One turn of q6plus's main loop as the program runs it (a message taken, the top window's update, the
// application messages, the paint when the redraw is due with its present onto the SDL window, the
// top window's animation), with the real product started in this process on the off-screen video
// driver: the application window shows the standard desktop, and on it a running test whose current run
// holds 1e6 samples of a demonstration-stage pull (1 kHz, distance rising steadily, load rising ever
// more slowly) and grows by one frame's samples (50: 1 kHz over a 0.05 s frame), queued as the stage's
// pipe thread queues them, so the frame's stand poll takes them in. The pull has run some frames before
// the run is filled, as every frame of a long run follows many.
//
// Goal: the steady frame <= 16 ms ("steady_frame_ns" <= 1.6e7). The first frame after the run was
// filled catches up (the graphs take the whole run) and is reported apart, with the frame after it
// (which draws the whole curve first): catch-up <= 25 ms ("catch_up_frame_ns" <= 2.5e7).
// Peer in the same run: a bare loop that fills a picture of the window's size and copies it onto the
// same window ("fill_copy_ns").
// Checked: every frame painted and presented, the graph holding the whole run, and the curve drawn over
// its plot's whole width (a pixel of the run's colour in every column of the plot area).
#include "BenchProgram.h"
#include "Graph.h"
#include "GraphWindow.h"
#include "MainViewGraphs.h"
#include "SampleMaker.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRunSamples = 1000000;
constexpr std::size_t kNewSamplesPerFrame = 50;
constexpr std::size_t kWarmFrames = 20;
// The columns at the plot area's edges, where the curve's ends meet the frame, may show none of it.
constexpr std::int64_t kUncoveredColumns = 4;
// A smoothed line's pixels lie between its colour and the white behind it; the grid's are far lighter.
constexpr int kNearColour = 128;
constexpr const wchar_t* kTestName = L"MainLoopFrame";
// Far beyond any distance the samples reach: the pull never ends while the frames are measured.
constexpr const wchar_t* kUnreachedTarget = L"1000000";
// The demonstration stage's pull, with the inputs of a quiet stand, its load still rising at the run's
// end (towards 240 N): the curve crosses the whole plot inside its frame, where every column of it shows.
StreamMessagePtr StageSample(std::size_t index) {
    StreamMessagePtr sample = StagePullSample(index, kBenchStageInput);
    sample->m_l = 240.0f * sample->m_fd / (sample->m_fd + 1000.0f);
    return sample;
}

// The window's rectangle in the main window's client area: x, y, width, height. The pane's view
// windows hang outside the window tree and are drawn at the pane's place.
std::array<int, 4> ClientRectangle(const ZendalLayoutWindow& window, const ZendalLayoutWindow& pane) {
    int x = 0;
    int y = 0;
    const ZendalLayoutWindow* root = &window;
    for (const ZendalLayoutWindow* at = &window; at; at = at->parent()) {
        x += at->x();
        y += at->y();
        root = at;
    }
    if (root != TarvishProduct::instance().topWindow().get() && &window != &pane) {
        const std::array<int, 4> place = ClientRectangle(pane, pane);
        x += place[0];
        y += place[1];
    }
    return {x, y, window.width(), window.height()};
}

// What the active view of the desktop's graph pane shows of the run.
struct GraphCheck {
    std::int64_t plots = 0;
    std::int64_t plotsHoldingRun = 0;
    // Pixels of the SDL window over the graph windows in the run's curve colour.
    std::int64_t curvePixels = 0;
    // Pixel columns of the graph windows' plot areas, and those that hold some of the curve: the run's
    // curve spans its plot's whole width, so a curve drawn over its whole length leaves none out.
    std::int64_t plotColumns = 0;
    std::int64_t curveColumns = 0;
};

GraphCheck CheckGraph(SDL_Window* window, const KvRun& run) {
    GraphCheck check;
    const ZendalLayoutWindow::Window top = TarvishProduct::instance().topWindow();
    MainViewGraphs* const pane = top ? FindShown<MainViewGraphs>(*top) : nullptr;
    if (!pane)
        return check;
    SDL_Surface* const surface = SDL_GetWindowSurface(window);
    const std::size_t samples = run.samples().size();
    for (const SmartCountedPtr<GraphWindow>& graphWindow :
         MainViewGraphs::graphWindowsOf(MainViewGraphs::activeViewWindow())) {
        // The run's curves are drawn in the run's colour (black for the first run).
        std::vector<NimbralOSColor> colours;
        for (const GraphPlotPtr& plot : graphWindow->plots()->plots()) {
            ++check.plots;
            if (plot->graph() && plot->graph()->pointCount() == samples) {
                ++check.plotsHoldingRun;
                colours.push_back(plot->graph()->colour());
            }
        }
        const auto curveColour = [&colours](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
            return std::any_of(colours.begin(), colours.end(), [&](const NimbralOSColor& colour) {
                return std::abs(red - colour.m_red) < kNearColour &&
                       std::abs(green - colour.m_green) < kNearColour &&
                       std::abs(blue - colour.m_blue) < kNearColour;
            });
        };
        if (!surface || SDL_LockSurface(surface) != 0)
            continue;
        const auto [left, top_, width, height] = ClientRectangle(*graphWindow, *pane);
        // The curves are drawn clipped to the plot area inside the window's margins.
        const int plotLeft = left + GraphWindow::kMarginLeft;
        const int plotRight = left + width - GraphWindow::kMarginRight;
        const int plotTop = top_ + GraphWindow::kMarginTop;
        const int plotBottom = top_ + height - GraphWindow::kMarginBottom;
        std::vector<bool> curveInColumn(static_cast<std::size_t>(std::max(plotRight - plotLeft, 0)), false);
        for (int y = std::max(top_, 0); y < std::min(top_ + height, surface->h); ++y) {
            const auto* const row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = std::max(left, 0); x < std::min(left + width, surface->w); ++x) {
                std::uint8_t red = 0, green = 0, blue = 0;
                SDL_GetRGB(row[x], surface->format, &red, &green, &blue);
                if (!curveColour(red, green, blue))
                    continue;
                ++check.curvePixels;
                if (x >= plotLeft && x < plotRight && y >= plotTop && y < plotBottom)
                    curveInColumn[static_cast<std::size_t>(x - plotLeft)] = true;
            }
        }
        SDL_UnlockSurface(surface);
        check.plotColumns += static_cast<std::int64_t>(curveInColumn.size());
        check.curveColumns += std::count(curveInColumn.begin(), curveInColumn.end(), true);
    }
    return check;
}

// The frame's samples, queued as the stage's pipe thread queues them, and the redraw timer run out, as it
// has after a 0.05 s frame.
void QueueFrame(std::size_t& next) {
    SampleQueue& queue = SampleQueue::pipeQueue();
    for (std::size_t i = 0; i < kNewSamplesPerFrame; ++i)
        queue.append(StageSample(next++));
    MakeRedrawDue();
}

void BM_MainLoopFrame(benchmark::State& state) {
    BenchProgram* const program = StartOnStandardDesktop(state);
    if (!program)
        return;
    NimbralOSXPMain& os = program->osMain();
    const auto fail = [&](const char* what) { program->fail(state, what); };
    // A pull that never reaches its target.
    if (!OpenBenchTest(*program, kTestName,
                       {MakeBenchStep(L"KvPullToDistanceStep", 1,
                                      {{L"CoefTargetDistance", kUnreachedTarget}, {L"CoefSpeed", L"120"}}),
                        MakeBenchStep(L"KvPostTestStep", 2, {})}))
        return fail("the test did not open");
    BenchPost(L"StartTest");
    // Started, and its pull collecting: the stand's samples go into the run from now on.
    if (!program->turnsUntil([] {
            return gKvTestPtr && gKvTestPtr->isRunning() && gKvTestPtr->currentRun() &&
                   gKvTestPtr->collect() && TarvishProduct::instance().messages().empty();
        }))
        return fail("the test did not start");
    PutAwayPopups();
    const KvTestPtr test = gKvTestPtr;
    const KvRunPtr run = test->currentRun();
    // Read-only: the list handed out for changing would count as changed, which no frame of a pull sees.
    const KvRun& recorded = *run;
    // A few frames of the pull first, as every frame of a long run comes after many: the screen's first
    // drawings after the start are not the run's length.
    std::size_t next = recorded.samples().size();
    for (std::size_t turn = 0; turn < kWarmFrames; ++turn) {
        QueueFrame(next);
        program->turn();
    }
    // The run as a long pull leaves it: the samples the intake would have kept, in one go.
    next = recorded.samples().size();
    while (recorded.samples().size() < kRunSamples)
        test->addSample(StageSample(next++));
    // The pull's ticks along the way would have looked at each of those samples as it came.
    if (const KvTestStepPtr step = test->currentStep())
        step->m_replayIndex = static_cast<std::int32_t>(recorded.samples().size() - 1);

    MainWindowFrame& frame = os.frame();
    // The first frame takes the whole run into the graphs; the next draws it first.
    QueueFrame(next);
    BenchClock::time_point start = BenchClock::now();
    program->turn();
    const double catchUpNs = BenchNanoseconds(BenchClock::now() - start);
    QueueFrame(next);
    start = BenchClock::now();
    program->turn();
    const double afterCatchUpNs = BenchNanoseconds(BenchClock::now() - start);

    PaintedFrames turns(*program);
    FillCopyPeer peer(os);
    const int width = peer.width();
    const int height = peer.height();
    std::vector<double> frames;
    for (auto _ : state) {
        QueueFrame(next);
        frames.push_back(turns.timedTurn());
        peer.timedCopy();
    }

    // The peer's last picture covers the window: one more frame shows the desktop again for the check.
    QueueFrame(next);
    frame.forgetShown();
    program->turn();
    const GraphCheck graph = CheckGraph(os.window(), *run);
    const auto timed = static_cast<std::int64_t>(frames.size());
    const bool grown = recorded.samples().size() == kRunSamples + kNewSamplesPerFrame * (frames.size() + 3);
    const bool ok = test->isRunning() && grown && graph.plots > 0 && graph.plotsHoldingRun == graph.plots &&
                    graph.plotColumns > 0 && graph.curveColumns >= graph.plotColumns - kUncoveredColumns &&
                    turns.presented() == timed && turns.painted() == timed && peer.allCopied() &&
                    program->failedTurns() == 0 && width == 1024 && height == 768;
    if (!ok)
        state.SkipWithError("the frames did not paint and present the running test's graph of the whole run");

    double steadyNs = 0.0;
    for (const double ns : frames)
        steadyNs += ns;
    steadyNs /= static_cast<double>(std::max<std::int64_t>(timed, 1));
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["steady_frame_ns"] = steadyNs;
    state.counters["steady_frame_p50_ns"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    state.counters["slowest_steady_frame_ns"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["catch_up_frame_ns"] = catchUpNs;
    state.counters["after_catch_up_frame_ns"] = afterCatchUpNs;
    state.counters["fill_copy_ns"] = peer.meanNs();
    state.counters["ratio"] = steadyNs / peer.meanNs();
    // The check, in figures.
    state.counters["run_samples"] = static_cast<double>(recorded.samples().size());
    state.counters["graph_plots"] = static_cast<double>(graph.plots);
    state.counters["plots_holding_run"] = static_cast<double>(graph.plotsHoldingRun);
    state.counters["curve_pixels"] = static_cast<double>(graph.curvePixels);
    state.counters["plot_columns"] = static_cast<double>(graph.plotColumns);
    state.counters["curve_columns"] = static_cast<double>(graph.curveColumns);
    state.counters["frames_presented"] = static_cast<double>(turns.presented());
    state.counters["frames_painted"] = static_cast<double>(turns.painted());
    state.counters["test_running"] = test->isRunning() ? 1 : 0;
    state.counters["window_width"] = width;
    state.counters["window_height"] = height;
    state.counters["failed_turns"] = static_cast<double>(program->failedTurns());
    program->shutDown();
}

} // namespace

BENCHMARK(BM_MainLoopFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
