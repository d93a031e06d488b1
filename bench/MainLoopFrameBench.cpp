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
#include "BenchRunningTest.h"
#include "BenchRuntimeFolder.h"
#include "Coordinator.h"
#include "FormApplication.h"
#include "Graph.h"
#include "GraphWindow.h"
#include "InstallApplicationWindows.h"
#include "InstallDesktops.h"
#include "InstallRunViews.h"
#include "InstallSettingsPages.h"
#include "InstallTestBuilder.h"
#include "KvTest.h"
#include "MainLog.h"
#include "MainViewGraphs.h"
#include "MainWindowFrame.h"
#include "MainWindowMessage.h"
#include "MainWindowProcedure.h"
#include "MonotonicClock.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPMain.h"
#include "RedrawRequest.h"
#include "SampleMaker.h"
#include "SampleQueue.h"
#include "StagePullSample.h"
#include "StepMakers.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"
#include "WindowProcedureAccess.h"
#include "ZendalStateMachine.h"
#include "ZendiTextConversion.h"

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

using Clock = std::chrono::steady_clock;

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
constexpr std::uint32_t kPatienceMs = 30000;

// The stage's inputs: a quiet stand with both limit switches released.
constexpr std::int32_t kStageInput = kQuietInput | 0x100 | 0x200;

double Nanoseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

// The demonstration stage's pull, with the inputs of a quiet stand, its load still rising at the run's
// end (towards 240 N): the curve crosses the whole plot inside its frame, where every column of it shows.
StreamMessagePtr StageSample(std::size_t index) {
    StreamMessagePtr sample = StagePullSample(index, kStageInput);
    sample->m_l = 240.0f * sample->m_fd / (sample->m_fd + 1000.0f);
    return sample;
}

// The product as q6plus's main starts it, driven one loop turn at a time instead of by doMainLoop.
class Program {
public:
    Program() {
        UsePrivateRuntimeFolder();
        const std::string runtime = std::getenv("VANTREL_RUNTIME_DIR");
        const std::string data = runtime + "/data";
        m_dataFolder = data;
        std::filesystem::create_directories(data + "/Settings");
        std::filesystem::permissions(data, std::filesystem::perms::owner_all);
        // No board to look for: the stand is the emulated one, fed through its pipe queue.
        std::ofstream(data + "/Settings/Vantrel.ini") << "[Communication]\nDemo=1\n";
        ::setenv("VANTREL_DATA_DIR", data.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");

        InstallMainLog();
        m_osMain = SmartCountedPtr<NimbralOSXPMain>(new NimbralOSXPMain());
        m_alreadyRunning = m_osMain->isAlreadyRunning();
        InstallSettingsPages();
        InstallApplicationWindows();
        InstallDesktops();
        InstallTestBuilder();
        InstallRunViews();
        // Never destroyed, as the product is not: the installed client must outlive every turn.
        m_procedure = new MainWindowProcedure(*m_osMain);
        MainWindowClient::install(m_procedure);
        WindowProcedureAccess::install(m_procedure);
        TarvishProduct& product = TarvishProduct::instance();
        product.prepareStart();
        product.init(m_osMain);
        product.performFinalSettings(SmartCountedPtr<NimbralOSDeviceContext>(
            new NimbralOSXPDeviceContext(m_osMain->window(), nullptr)));
        if (product.showsSplash())
            product.osMain()->hideSplash();
        m_osMain->showMainWindow();
    }

    NimbralOSXPMain& osMain() { return *m_osMain; }
    MainWindowProcedure& procedure() { return *m_procedure; }
    bool alreadyRunning() const { return m_alreadyRunning; }
    // The turns that failed, as the loop logs them: lines of the main log (UTF-16LE) naming an exception.
    std::int64_t failedTurns() const {
        FlushMainLog();
        std::ifstream file(m_dataFolder + "/mainlog.txt", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string marker = Vantrel::Text::ToUtf16LeBytes(L"EXCEPTION");
        std::int64_t count = 0;
        for (std::size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1))
            ++count;
        return count;
    }

    // One turn of the program's main loop. The wait for an event is 0 ms: the program's loop waits up to
    // 1 ms when none is pending, which is idle time, not the frame's work.
    bool turn() { return m_osMain->runMainLoopTurn(0) && m_osMain->window(); }

    // Turns until `done` holds after one; false when it does not within the patience. The stage streams
    // while it stands still too, a sample a turn here.
    bool turnsUntil(const std::function<bool()>& done) {
        const std::uint32_t start = Vantrel::Platform::MonotonicMilliseconds();
        while (Vantrel::Platform::ElapsedTicks(start, Vantrel::Platform::MonotonicMilliseconds()) <
               kPatienceMs) {
            SampleQueue::pipeQueue().append(StageSample(0));
            if (!turn())
                return false;
            if (done())
                return true;
        }
        return false;
    }

    // The program's shut-down, as its entry point ends it.
    void shutDown() {
        if (gKvTestPtr)
            gKvTestPtr->setRunning(false);
        gKvTestPtr.reset();
        m_osMain->destroyMainWindow();
        TarvishProduct::instance().done();
        m_osMain->shutDown();
        FlushMainLog();
    }

private:
    SmartCountedPtr<NimbralOSXPMain> m_osMain;
    MainWindowProcedure* m_procedure = nullptr;
    bool m_alreadyRunning = false;
    std::string m_dataFolder;
};

bool OnStandardDesktop() {
    TarvishProduct& product = TarvishProduct::instance();
    return FormApplication::stateMachine().currentStateId().text() == L"StandardDesktop" &&
           Coordinator::instance().mode().text() == Coordinator::kModeNormal && product.messages().empty();
}

// The start-up's message popups put away, as the operator closes them.
void PutAwayPopups() {
    PopupWindowList& popups = TarvishProduct::instance().popups();
    while (!popups.empty())
        popups.removeNewest();
}

KvTestStepPtr MakeStep(const wchar_t* type, std::int32_t number,
                       const std::vector<std::pair<const wchar_t*, const wchar_t*>>& settings) {
    for (const StepMakerRow& row : StepMakerTable()) {
        if (std::wstring(row.typeName) != type)
            continue;
        const KvTestStepPtr step = row.maker();
        step->setStepNo(number);
        for (const auto& [key, text] : settings)
            step->findCoefficient(ZendalDataGuid(key))->setValueText(text);
        return step;
    }
    return {};
}

// A pull that never reaches its target, saved as a test file and opened as the operator opens it.
bool SaveAndSelectTest() {
    const KvTestPtr test = MakeCounted<KvTest>();
    test->setTestFilePath(std::wstring(L"Tests\\") + kTestName + L".vnttestdef");
    const KvTestStepPtr pull = MakeStep(L"KvPullToDistanceStep", 1,
                                        {{L"CoefTargetDistance", kUnreachedTarget}, {L"CoefSpeed", L"120"}});
    const KvTestStepPtr post = MakeStep(L"KvPostTestStep", 2, {});
    if (!pull || !post)
        return false;
    test->steps().push_back(pull);
    test->steps().push_back(post);
    gKvTestPtr = test;
    const bool saved = SaveCurrentTest(test, std::wstring(kTestName) + L".vnttestdef", true);
    gKvTestPtr.reset();
    TestManager& tests = TestManager::instance();
    tests.refresh({});
    tests.deselectAll();
    tests.selectByName(kTestName);
    return saved;
}

void Post(const wchar_t* id) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), 300, {}, {}, {}, {}, {});
}

// The graph pane in the window tree, none marked for removal.
MainViewGraphs* FindGraphPane(ZendalLayoutWindow& root) {
    if (auto* const pane = dynamic_cast<MainViewGraphs*>(&root))
        return pane;
    for (const auto& child : root.children())
        if (!child->isMarkedForRemoval())
            if (MainViewGraphs* const pane = FindGraphPane(*child))
                return pane;
    return nullptr;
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
    MainViewGraphs* const pane = top ? FindGraphPane(*top) : nullptr;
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
                return std::abs(red - colour.m_red) < kNearColour && std::abs(green - colour.m_green) < kNearColour &&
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
    RedrawRequest::instance().setPending();
}

void BM_MainLoopFrame(benchmark::State& state) {
    // The product is one per process and is not started twice.
    static bool measured = false;
    if (measured) {
        state.SkipWithError("the program runs once a process");
        return;
    }
    measured = true;
    static Program* const program = new Program;
    NimbralOSXPMain& os = program->osMain();
    // A set-up that does not get on says where it stopped, and the program still shuts down.
    const auto fail = [&state](const char* what) {
        static std::string message;
        message = std::string(what) + " (screen " +
                  Vantrel::Text::ToUtf8(FormApplication::stateMachine().currentStateId().text()) + ", " +
                  std::to_string(TarvishProduct::instance().popups().size()) + " popups, " +
                  std::to_string(TarvishProduct::instance().messages().size()) + " messages queued)";
        state.SkipWithError(message.c_str());
        program->shutDown();
    };
    if (program->alreadyRunning() || !os.window())
        return fail("the program did not start its main window");
    if (!program->turnsUntil(OnStandardDesktop))
        return fail("the standard desktop did not show");
    PutAwayPopups();
    if (!SaveAndSelectTest())
        return fail("the test could not be saved");
    Post(L"RunTest");
    if (!program->turnsUntil([] {
            return gKvTestPtr && gKvTestPtr->testName() == kTestName &&
                   TarvishProduct::instance().messages().empty();
        }))
        return fail("the test did not open");
    PutAwayPopups();
    Post(L"StartTest");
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
    const PaintedFrameCounter& painted = program->procedure().paintedFrames();
    // The first frame takes the whole run into the graphs; the next draws it first.
    QueueFrame(next);
    Clock::time_point start = Clock::now();
    program->turn();
    const double catchUpNs = Nanoseconds(Clock::now() - start);
    QueueFrame(next);
    start = Clock::now();
    program->turn();
    const double afterCatchUpNs = Nanoseconds(Clock::now() - start);

    int width = 0;
    int height = 0;
    os.clientSize(width, height);
    cairo_surface_t* const picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width + 1, height + 1);
    cairo_t* const fill = cairo_create(picture);

    std::vector<double> frames;
    double peerNs = 0.0;
    std::int64_t framesPresented = 0;
    std::int64_t framesPainted = 0;
    std::int64_t peerCopies = 0;
    for (auto _ : state) {
        QueueFrame(next);
        const std::uint64_t presentedBefore = frame.presentedFrames();
        const std::uint64_t paintedBefore = painted.totalFrames();
        start = Clock::now();
        program->turn();
        frames.push_back(Nanoseconds(Clock::now() - start));
        framesPresented += frame.presentedFrames() > presentedBefore ? 1 : 0;
        framesPainted += painted.totalFrames() > paintedBefore ? 1 : 0;

        // The peer: a picture of the same size filled and copied onto the same window.
        const double shade = static_cast<double>(frames.size() % 2);
        start = Clock::now();
        cairo_set_source_rgb(fill, shade, 0.5, 1.0 - shade);
        cairo_paint(fill);
        peerCopies += MainWindowFrame::copyToWindow(os.window(), picture, width, height) ? 1 : 0;
        peerNs += Nanoseconds(Clock::now() - start);
    }
    cairo_destroy(fill);
    cairo_surface_destroy(picture);

    // The peer's last picture covers the window: one more frame shows the desktop again for the check.
    QueueFrame(next);
    frame.forgetShown();
    program->turn();
    const GraphCheck graph = CheckGraph(os.window(), *run);
    const auto timed = static_cast<std::int64_t>(frames.size());
    const bool grown = recorded.samples().size() == kRunSamples + kNewSamplesPerFrame * (frames.size() + 3);
    const bool ok = test->isRunning() && grown && graph.plots > 0 && graph.plotsHoldingRun == graph.plots &&
                    graph.plotColumns > 0 && graph.curveColumns >= graph.plotColumns - kUncoveredColumns &&
                    framesPresented == timed && framesPainted == timed &&
                    peerCopies == timed && program->failedTurns() == 0 && width == 1024 && height == 768;
    if (!ok)
        state.SkipWithError("the frames did not paint and present the running test's graph of the whole run");

    double steadyNs = 0.0;
    for (const double ns : frames)
        steadyNs += ns;
    steadyNs /= static_cast<double>(std::max<std::int64_t>(timed, 1));
    peerNs /= static_cast<double>(std::max<std::int64_t>(timed, 1));
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["steady_frame_ns"] = steadyNs;
    state.counters["steady_frame_p50_ns"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    state.counters["slowest_steady_frame_ns"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["catch_up_frame_ns"] = catchUpNs;
    state.counters["after_catch_up_frame_ns"] = afterCatchUpNs;
    state.counters["fill_copy_ns"] = peerNs;
    state.counters["ratio"] = steadyNs / peerNs;
    // The check, in figures.
    state.counters["run_samples"] = static_cast<double>(recorded.samples().size());
    state.counters["graph_plots"] = static_cast<double>(graph.plots);
    state.counters["plots_holding_run"] = static_cast<double>(graph.plotsHoldingRun);
    state.counters["curve_pixels"] = static_cast<double>(graph.curvePixels);
    state.counters["plot_columns"] = static_cast<double>(graph.plotColumns);
    state.counters["curve_columns"] = static_cast<double>(graph.curveColumns);
    state.counters["frames_presented"] = static_cast<double>(framesPresented);
    state.counters["frames_painted"] = static_cast<double>(framesPainted);
    state.counters["test_running"] = test->isRunning() ? 1 : 0;
    state.counters["window_width"] = width;
    state.counters["window_height"] = height;
    state.counters["failed_turns"] = static_cast<double>(program->failedTurns());
    program->shutDown();
}

} // namespace

BENCHMARK(BM_MainLoopFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
