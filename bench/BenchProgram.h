#pragma once

// q6plus's product started in the benchmark's process on the off-screen video driver, driven one main-loop
// turn at a time, with the helpers that bring it to a screen and the peer that fills and copies a
// picture of the window's size.

#include "BenchRunningTest.h"
#include "BenchRuntimeFolder.h"
#include "Coordinator.h"
#include "FormApplication.h"
#include "InstallApplicationWindows.h"
#include "InstallDesktops.h"
#include "InstallRunViews.h"
#include "InstallSettingsPages.h"
#include "InstallTestBuilder.h"
#include "KvTest.h"
#include "MainLog.h"
#include "MainWindowFrame.h"
#include "MainWindowMessage.h"
#include "MainWindowProcedure.h"
#include "MonotonicClock.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPMain.h"
#include "RedrawRequest.h"
#include "SampleQueue.h"
#include "StagePullSample.h"
#include "StepMakers.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"
#include "WindowProcedureAccess.h"
#include "ZendalSecurityManager.h"
#include "ZendalStateMachine.h"
#include "ZendiTextConversion.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double BenchNanoseconds(BenchClock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

// The stage's inputs: a quiet stand with both limit switches released.
inline constexpr std::int32_t kBenchStageInput = kQuietInput | 0x100 | 0x200;

// The product as q6plus's main starts it, driven one loop turn at a time instead of by doMainLoop. One
// per process: the product is not started twice.
class BenchProgram {
public:
    static constexpr std::uint32_t kPatienceMs = 30000;

    BenchProgram() {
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
            SampleQueue::pipeQueue().append(StagePullSample(0, kBenchStageInput));
            if (!turn())
                return false;
            if (done())
                return true;
        }
        return false;
    }

    // The turns that failed reported, then the shut-down.
    void finish(benchmark::State& state) {
        state.counters["failed_turns"] = static_cast<double>(failedTurns());
        shutDown();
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

    // A set-up that does not get on says where it stopped, and the program still shuts down.
    void fail(benchmark::State& state, const char* what) {
        static std::string message;
        message = std::string(what) + " (screen " +
                  Vantrel::Text::ToUtf8(FormApplication::stateMachine().currentStateId().text()) + ", " +
                  std::to_string(TarvishProduct::instance().popups().size()) + " popups, " +
                  std::to_string(TarvishProduct::instance().messages().size()) + " messages queued)";
        state.SkipWithError(message.c_str());
        shutDown();
    }

    // Started once in the process: false (and the benchmark skipped) for a second benchmark.
    static BenchProgram* startOnce(benchmark::State& state) {
        static bool started = false;
        if (started) {
            state.SkipWithError("the program runs once a process");
            return nullptr;
        }
        started = true;
        static BenchProgram* const program = new BenchProgram;
        return program;
    }

private:
    SmartCountedPtr<NimbralOSXPMain> m_osMain;
    MainWindowProcedure* m_procedure = nullptr;
    bool m_alreadyRunning = false;
    std::string m_dataFolder;
};

inline bool OnStandardDesktop() {
    TarvishProduct& product = TarvishProduct::instance();
    return FormApplication::stateMachine().currentStateId().text() == L"StandardDesktop" &&
           Coordinator::instance().mode().text() == Coordinator::kModeNormal && product.messages().empty();
}

// The start-up's message popups put away, as the operator closes them.
inline void PutAwayPopups() {
    PopupWindowList& popups = TarvishProduct::instance().popups();
    while (!popups.empty())
        popups.removeNewest();
}

// The program started and on the standard desktop with no popup; false (the benchmark skipped and the
// program shut down) when it does not get there.
inline bool ReachStandardDesktop(BenchProgram& program, benchmark::State& state) {
    if (program.alreadyRunning() || !program.osMain().window()) {
        program.fail(state, "the program did not start its main window");
        return false;
    }
    if (!program.turnsUntil(OnStandardDesktop)) {
        program.fail(state, "the standard desktop did not show");
        return false;
    }
    PutAwayPopups();
    return true;
}

// The factory's account logged in, as at a factory log-in: test authoring and the setup pages are open
// to it. False when the account is missing.
inline bool LogInAsFactory() {
    ZendalSecurityManager& users = ZendalSecurityManager::instance();
    const ZendalSecurityManager::UserPtr factory = users.findUser(ZendalDataGuid(L"UserFactory"));
    if (!factory)
        return false;
    users.setCurrentUser(factory);
    return true;
}

// The program started once in the process and on the standard desktop with no popup, with the factory
// logged in when asked; null (the benchmark skipped, the program shut down) when it does not get there.
inline BenchProgram* StartOnStandardDesktop(benchmark::State& state, bool asFactory = false) {
    BenchProgram* const program = BenchProgram::startOnce(state);
    if (!program || !ReachStandardDesktop(*program, state))
        return nullptr;
    if (asFactory && !LogInAsFactory()) {
        program->fail(state, "the factory could not log in");
        return nullptr;
    }
    return program;
}

inline void BenchPost(const wchar_t* id, std::wstring text1 = {}) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), 300, std::move(text1), {}, {}, {}, {});
}

// A step of that class with its number and the coefficients' texts.
inline KvTestStepPtr MakeBenchStep(const wchar_t* type, std::int32_t number,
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

// A test of those steps saved in the tests folder under the name and chosen in the tests list; false
// when a step is missing or the file could not be saved.
inline bool SaveAndSelectBenchTest(const std::wstring& name, const std::vector<KvTestStepPtr>& steps) {
    const KvTestPtr test = MakeCounted<KvTest>();
    test->setTestFilePath(L"Tests\\" + name + L".vnttestdef");
    for (const KvTestStepPtr& step : steps) {
        if (!step)
            return false;
        test->steps().push_back(step);
    }
    gKvTestPtr = test;
    const bool saved = SaveCurrentTest(test, name + L".vnttestdef", true);
    gKvTestPtr.reset();
    if (!saved)
        return false;
    TestManager& tests = TestManager::instance();
    tests.refresh({});
    tests.deselectAll();
    tests.selectByName(name);
    return true;
}

// The test saved and chosen, then opened with `command` ("RunTest" to run it, "OpenTest" to edit it) as
// the operator opens it, with no popup left; false when it did not open.
inline bool OpenBenchTest(BenchProgram& program, const std::wstring& name,
                          const std::vector<KvTestStepPtr>& steps, const wchar_t* command = L"RunTest") {
    if (!SaveAndSelectBenchTest(name, steps))
        return false;
    BenchPost(command);
    if (!program.turnsUntil([&name] {
            return gKvTestPtr && gKvTestPtr->testName() == name &&
                   TarvishProduct::instance().messages().empty();
        }))
        return false;
    PutAwayPopups();
    return true;
}

// The first window of the class in the tree, none marked for removal.
template <class Shown> Shown* FindShown(ZendalLayoutWindow& root) {
    if (auto* const found = dynamic_cast<Shown*>(&root))
        return found;
    for (const auto& child : root.children())
        if (!child->isMarkedForRemoval())
            if (Shown* const found = FindShown<Shown>(*child))
                return found;
    return nullptr;
}

template <class Shown> Shown* FindShownOnScreen() {
    const ZendalLayoutWindow::Window top = TarvishProduct::instance().topWindow();
    return top ? FindShown<Shown>(*top) : nullptr;
}

// The frame's redraw made due, as it is after a 0.05 s frame.
inline void MakeRedrawDue() {
    RedrawRequest::instance().setPending();
}

// Every frame the main loop painted and presented, counted over the frames timed.
class PaintedFrames {
public:
    explicit PaintedFrames(BenchProgram& program) : m_program(program) {}
    // One timed turn: its time in ns.
    double timedTurn() {
        const std::uint64_t presentedBefore = m_program.osMain().frame().presentedFrames();
        const std::uint64_t paintedBefore = m_program.procedure().paintedFrames().totalFrames();
        const BenchClock::time_point start = BenchClock::now();
        m_program.turn();
        const double ns = BenchNanoseconds(BenchClock::now() - start);
        m_presented += m_program.osMain().frame().presentedFrames() > presentedBefore ? 1 : 0;
        m_painted += m_program.procedure().paintedFrames().totalFrames() > paintedBefore ? 1 : 0;
        ++m_turns;
        m_totalNs += ns;
        return ns;
    }
    // A timed turn of an idle stand (its one sample) with the redraw due.
    double timedIdleTurn() {
        SampleQueue::pipeQueue().append(StagePullSample(0, kBenchStageInput));
        MakeRedrawDue();
        return timedTurn();
    }
    std::int64_t turns() const { return m_turns; }
    std::int64_t painted() const { return m_painted; }
    std::int64_t presented() const { return m_presented; }
    double meanNs() const { return m_turns > 0 ? m_totalNs / static_cast<double>(m_turns) : 0.0; }
    // "<name>_ns", and how many of the turns painted and presented a frame.
    void report(benchmark::State& state, const std::string& name) const {
        state.counters[name + "_ns"] = meanNs();
        state.counters[name + "s_painted"] = static_cast<double>(m_painted);
        state.counters[name + "s_presented"] = static_cast<double>(m_presented);
    }

private:
    BenchProgram& m_program;
    std::int64_t m_turns = 0;
    std::int64_t m_painted = 0;
    std::int64_t m_presented = 0;
    double m_totalNs = 0.0;
};

// Untimed turns of an idle stand with the redraw due, for a screen's first drawings.
inline void WarmUpTurns(BenchProgram& program, int turns = 5) {
    for (int turn = 0; turn < turns; ++turn) {
        SampleQueue::pipeQueue().append(StagePullSample(0, kBenchStageInput));
        MakeRedrawDue();
        program.turn();
    }
}

// The peer: a picture of the window's size filled and copied onto the same window.
class FillCopyPeer {
public:
    explicit FillCopyPeer(NimbralOSXPMain& os) : m_os(os) {
        os.clientSize(m_width, m_height);
        m_picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width + 1, m_height + 1);
        m_fill = cairo_create(m_picture);
    }
    FillCopyPeer(const FillCopyPeer&) = delete;
    FillCopyPeer& operator=(const FillCopyPeer&) = delete;
    ~FillCopyPeer() {
        cairo_destroy(m_fill);
        cairo_surface_destroy(m_picture);
    }
    // One fill and copy: its time in ns.
    double timedCopy() {
        const double shade = static_cast<double>(++m_copies % 2);
        const BenchClock::time_point start = BenchClock::now();
        cairo_set_source_rgb(m_fill, shade, 0.5, 1.0 - shade);
        cairo_paint(m_fill);
        m_copied += MainWindowFrame::copyToWindow(m_os.window(), m_picture, m_width, m_height) ? 1 : 0;
        const double ns = BenchNanoseconds(BenchClock::now() - start);
        m_totalNs += ns;
        return ns;
    }
    double meanNs() const { return m_copies > 0 ? m_totalNs / static_cast<double>(m_copies) : 0.0; }
    // Every fill copied onto the window.
    bool allCopied() const { return m_copied == m_copies; }
    std::int64_t copies() const { return m_copies; }
    std::int64_t copied() const { return m_copied; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    NimbralOSXPMain& m_os;
    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_picture = nullptr;
    cairo_t* m_fill = nullptr;
    std::int64_t m_copies = 0;
    std::int64_t m_copied = 0;
    double m_totalNs = 0.0;
};

// A plain peer: what a window draws, drawn by a bare call onto a white picture of its size of its own,
// outside the window tree and the frame's recording.
class PlainPicture {
public:
    PlainPicture(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          m_dc(new NimbralOSXPDeviceContext(m_surface)), m_width(width), m_height(height) {}
    PlainPicture(const PlainPicture&) = delete;
    PlainPicture& operator=(const PlainPicture&) = delete;
    ~PlainPicture() {
        m_dc.reset();
        cairo_surface_destroy(m_surface);
    }
    // One drawing, `draw` given the device context: its time in ns.
    template <class Draw> double timedDraw(Draw&& draw) {
        const BenchClock::time_point start = BenchClock::now();
        m_dc->fillRect(0, 0, m_width, m_height, NimbralOSColor{255, 255, 255, 0, false});
        draw(*m_dc);
        cairo_surface_flush(m_surface);
        const double ns = BenchNanoseconds(BenchClock::now() - start);
        m_totalNs += ns;
        ++m_draws;
        return ns;
    }
    double meanNs() const { return m_draws > 0 ? m_totalNs / static_cast<double>(m_draws) : 0.0; }

private:
    cairo_surface_t* m_surface;
    SmartCountedPtr<NimbralOSDeviceContext> m_dc;
    int m_width;
    int m_height;
    double m_totalNs = 0.0;
    std::int64_t m_draws = 0;
};

// The texts a paint of the whole screen draws, each as the drawing call is given it, over a picture of
// the window's size: what the screen shows, read back.
class ShownTexts : public NimbralOSXPDeviceContext {
public:
    explicit ShownTexts(cairo_surface_t* surface) : NimbralOSXPDeviceContext(surface) {}

    // The screen as the main loop paints it, top window and popups, into a picture of its own.
    static std::vector<std::wstring> ofScreen(NimbralOSXPMain& os) {
        int width = 0;
        int height = 0;
        os.clientSize(width, height);
        cairo_surface_t* const picture =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, width + 1, height + 1);
        std::vector<std::wstring> texts;
        {
            ShownTexts* const recorder = new ShownTexts(picture);
            const SmartCountedPtr<NimbralOSDeviceContext> dc(recorder);
            TarvishProduct::instance().paint(dc);
            texts = recorder->m_texts;
        }
        cairo_surface_destroy(picture);
        return texts;
    }

    int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                          const std::wstring& text, Style firstStyle, Style restStyle) override {
        m_texts.push_back(text);
        return NimbralOSXPDeviceContext::drawTextTwoStyles(left, top, right, bottom, colour, text, firstStyle,
                                                           restStyle);
    }
    void drawText(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                  Style style) override {
        m_texts.push_back(text);
        NimbralOSXPDeviceContext::drawText(left, top, right, bottom, colour, text, style);
    }
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style style) override {
        m_texts.push_back(text);
        NimbralOSXPDeviceContext::drawTextLeft(left, top, right, bottom, colour, text, style);
    }
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style style) override {
        m_texts.push_back(text);
        NimbralOSXPDeviceContext::drawTextCentred(left, top, right, bottom, colour, text, style);
    }
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text, Style style) override {
        m_texts.push_back(text);
        NimbralOSXPDeviceContext::drawTextRight(left, top, right, bottom, colour, text, style);
    }
    void drawEditText(int left, int top, int right, int bottom, int caretIndex, NimbralOSColor colour,
                      const std::wstring& text, Style style, bool showCaret) override {
        m_texts.push_back(text);
        NimbralOSXPDeviceContext::drawEditText(left, top, right, bottom, caretIndex, colour, text, style,
                                               showCaret);
    }

private:
    std::vector<std::wstring> m_texts;
};

inline bool HasText(const std::vector<std::wstring>& texts, const std::wstring& text) {
    for (const std::wstring& shown : texts)
        if (shown == text)
            return true;
    return false;
}
