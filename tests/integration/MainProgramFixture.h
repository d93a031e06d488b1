#pragma once

// The whole main program in this process, as q6plus runs it, against the demonstration stage started as a
// process: the fixture of the whole-program cases (the stage, the relay, the screens, the program's run)
// and the operator's helpers they share. Each case runs the program once in a process of its own.

#include "ApplicationRunWorkers.h"
#include "ApplicationWindowMaker.h"
#include "ControllerCommand.h"
#include "ControllerCommandCodes.h"
#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DemoLoadCell.h"
#include "FixtureTest.h"
#include "InstallApplicationWindows.h"
#include "InstallDesktops.h"
#include "InstallRunViews.h"
#include "InstallSettingsPages.h"
#include "InstallTestBuilder.h"
#include "LayoutModalWindow.h"
#include "MainLog.h"
#include "MainProgram.h"
#include "MissingPictures.h"
#include "MonotonicClock.h"
#include "NimbralOSXPMain.h"
#include "PanelLowerLeft.h"
#include "PipeRelay.h"
#include "PopupWindowList.h"
#include "ProcessTestSupport.h"
#include "RunManager.h"
#include "RunTemplateManager.h"
#include "RunViewsAccess.h"
#include "ScriptedApplication.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextConversion.h"
#include "ZendiTextMisses.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class J4VerticalDesktop;
class PromptPopupWindow;
class ZendalLayoutEditBox;
class SettingsRecord;

// Once the message queue is quiet, the message popups of the start-up are put away, as the operator
// would close them; false while messages are still queued.
bool StartUpMessagesPutAway();

// A click at the point of the window (in its own coordinates), as the main window receives it.
void ClickAt(const ZendalLayoutWindow& target, int x, int y);

// The operator at the vertical desktop: once the normal mode shows it saves the fixture test, picks it
// and runs it, presses the test control toolbar's "StartTest" as a click on the main window, and closes
// the main window `closeAfterFrames` frames after the one in which the test stopped. With kNoTest it
// runs no test.
class OperatorScript {
public:
    // With `runs` above 1 the test is started again after each stop until it holds that many runs.
    explicit OperatorScript(int closeAfterFrames, std::vector<FixtureStep> beforePull = {}, int runs = 1)
        : m_closeAfterFrames(closeAfterFrames), m_beforePull(std::move(beforePull)), m_runsWanted(runs) {}

    // The buttons, one step a frame as an operator would press them.
    void afterUpdate() {
        ++m_frame;
        if (m_closeAfterFrames == kNoTest)
            return;
        TarvishProduct& product = TarvishProduct::instance();
        const auto post = [&product](const wchar_t* id) { product.postMessage(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); };
        if (m_step == Step::kPickTest && ScriptedApplication::currentState() == L"StandardDesktop" &&
            Coordinator::instance().mode().text() == Coordinator::kModeNormal) {
            MakeFixtureTest(m_beforePull);
            m_saved = SaveCurrentTest(gKvTestPtr, L"Fixture.vnttestdef", true);
            gKvTestPtr.reset();
            TestManager::instance().refresh({});
            TestManager::instance().deselectAll();
            TestManager::instance().selectByName(kFixture);
            post(L"RunTest");
            m_step = Step::kStart;
        } else if (m_step == Step::kStart && gKvTestPtr && gKvTestPtr->testName() == kFixture) {
            pressStartTest();
        } else if (m_step == Step::kRunning && gKvTestPtr && gKvTestPtr->isRunning()) {
            m_started = true;
            m_step = Step::kStopped;
        } else if (m_step == Step::kRunning && m_frame - m_pressFrame > kFramesToStart) {
            // A message that came with the click took it; the operator presses again.
            m_step = Step::kStart;
        } else if (m_step == Step::kStopped) {
            if (m_duringRun && gKvTestPtr && gKvTestPtr->isRunning())
                m_duringRun();
            closeWhenDue();
        }
        if (m_step != Step::kClosed &&
            Vantrel::Platform::ElapsedTicks(m_born, Vantrel::Platform::MonotonicMilliseconds()) > kGiveUpMs) {
            // A run that never ends fails the test rather than hanging it.
            m_step = Step::kClosed;
            product.osMain()->closeMainWindow();
        }
    }
    // After the frame's animation, in which the big centre panel's graph pane ran the test's tick.
    void afterAnimate() {
        if (m_eachTurn)
            m_eachTurn();
        if (m_step == Step::kStopped)
            closeWhenDue();
    }

    static constexpr std::uint32_t kGiveUpMs = 2 * ProcessTest::kPatience;
    static constexpr int kNoTest = -1;
    static constexpr const wchar_t* kEditedDuration = L"0.75";
    enum class Step { kPickTest, kStart, kRunning, kStopped, kClosed };
    Step m_step = Step::kPickTest;
    bool m_saved = false;
    bool m_started = false;
    bool m_pressed = false;
    std::vector<std::wstring> m_runRows;
    std::int32_t m_selectedAfterFirstRow = -2;
    // The data view's rows as run indexes, shown and sorted, and its column count.
    std::vector<std::int32_t> m_dataViewRows;
    std::vector<std::int32_t> m_dataViewSortedRows;
    int m_dataViewColumns = 0;
    bool m_dataViewInstalled = false;
    // What the operator does once the run stopped and its first row was clicked.
    std::function<void()> m_afterRun;
    // What the operator does on each frame while the run goes on.
    std::function<void()> m_duringRun;
    // What the case looks at once every turn of the main loop (after its messages, paint and animation),
    // a test run or not.
    std::function<void()> m_eachTurn;

private:
    // A click in the middle of the test control toolbar's "StartTest" once the toolbar shows it; popups
    // of the start-up are put away first, as they would take the click.
    void pressStartTest() {
        const SmartCountedPtr<ZendalLayoutWindow>& toolbar = Coordinator::instance().centreToolbar();
        if (!toolbar)
            return;
        const ZendalLayoutWindow* start = nullptr;
        for (const auto& child : toolbar->children())
            if (const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get()))
                if (button->eventId().text() == L"StartTest" && !child->isMarkedForRemoval())
                    start = child.get();
        if (!start || !StartUpMessagesPutAway())
            return;
        ClickAt(*start, start->width() / 2, start->height() / 2);
        m_pressed = true;
        m_pressFrame = m_frame;
        m_step = Step::kRunning;
    }
    void closeWhenDue() {
        if (m_stopFrame < 0 && gKvTestPtr && !gKvTestPtr->isRunning() && ++m_runsDone < m_runsWanted) {
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"StartTest"), 300, {}, {}, {}, {}, {});
            m_pressFrame = m_frame;
            m_step = Step::kRunning;
            return;
        }
        if (m_stopFrame < 0 && gKvTestPtr && !gKvTestPtr->isRunning()) {
            // The run list as the operator sees it, and its first row clicked.
            RunManager& runList = RunManager::instance();
            for (int row = 0; row < runList.rowCount(); ++row)
                m_runRows.push_back(runList.cellText(0, row, 0));
            recordDataView();
            CoordinatorHost::current().selectRunRow(0);
            m_selectedAfterFirstRow = RunViewsAccess::current().selectedRunIndex();
            if (m_afterRun)
                m_afterRun();
            m_stopFrame = m_frame;
            // An edit after the run, which nothing but the save at exit writes.
            tellStep()->findCoefficient(ZendalDataGuid(L"CoefDuration"))->setValueText(kEditedDuration);
        }
        if (m_stopFrame < 0 || m_frame - m_stopFrame < m_closeAfterFrames)
            return;
        m_step = Step::kClosed;
        TarvishProduct::instance().osMain()->closeMainWindow();
    }

    // The runs the data view's rows show, in the shown order and sorted by the first column (the run's
    // place in the test), descending. Its cells compare labels with phrase texts, so the rows are read as
    // run indexes.
    void recordDataView() {
        ZendalListView& data = RunViewsAccess::current().dataListView();
        m_dataViewInstalled = &data == static_cast<ZendalListView*>(&RunTemplateManager::instance());
        const auto rows = [&data] {
            std::vector<std::int32_t> indexes;
            for (int row = 0; row < data.rowCount(); ++row)
                indexes.push_back(data.rowItem(row));
            return indexes;
        };
        m_dataViewColumns = data.columnCount();
        m_dataViewRows = rows();
        data.columnOptionsRequested(0);
        m_dataViewSortedRows = rows();
        data.columnOptionsRequested(0);
        data.columnOptionsRequested(0);
    }

    // The fixture's timed message, the step before the post-test step.
    static KvTestStepPtr tellStep() {
        const std::vector<KvTestStepPtr>& steps = gKvTestPtr->steps();
        return steps.at(steps.size() - 2);
    }

    static constexpr int kFramesToStart = 60;
    const int m_closeAfterFrames;
    const std::vector<FixtureStep> m_beforePull;
    int m_pressFrame = 0;
    const int m_runsWanted;
    int m_runsDone = 0;
    int m_frame = 0;
    int m_stopFrame = -1;
    const std::uint32_t m_born = Vantrel::Platform::MonotonicMilliseconds();
};

// The first window of the class in the tree, depth first; none marked for removal.
template <class Kind> Kind* FindWindow(ZendalLayoutWindow& root) {
    if (auto* const found = dynamic_cast<Kind*>(&root))
        return found;
    for (const auto& child : root.children())
        if (!child->isMarkedForRemoval())
            if (Kind* const found = FindWindow<Kind>(*child))
                return found;
    return nullptr;
}

// The first live button of the tree that posts the id.
const ZendalLayoutWindow* FindButton(const ZendalLayoutWindow& root, const wchar_t* id);

// A window's rectangle in its parent: x, y, width, height.
std::array<int, 4> RectangleOf(const ZendalLayoutWindow& window);

// A login page as the operator sees it: as large as the application window, its frame (its first child)
// centred 40 pixels above the middle, and each named 96 by 64 button 10 pixels in from its bottom corner.
void ExpectLoginPageLayout(const ScriptedApplication& application, const ZendalLayoutWindow& page,
                           std::initializer_list<std::pair<const wchar_t*, int>> corners);

// The vertical desktop the application window shows, if it shows one.
J4VerticalDesktop* ShownDesktop(ScriptedApplication* application);

// What the Coordinator shows in the desktop's centre area.
ZendalLayoutWindow* CentrePage();

// The page the lower-left panel in the centre area shows, when it is one of the class.
template <class Page> Page* LowerLeftPage() {
    auto* const panel = dynamic_cast<PanelLowerLeft*>(CentrePage());
    if (!panel || panel->children().empty())
        return nullptr;
    return dynamic_cast<Page*>(panel->children().front().get());
}

// The stage process, the relay and the screens; the program is run by the test.
class MainProgramFixture : public ProcessTestSupport {
protected:
    // The main log is UTF-16: "EXCEPTION" is looked for as such, the log shown when it is there.
    void expectNoExceptionLogged() {
        const std::string log = ProcessTest::ReadFile(dataDir() + "/mainlog.txt");
        EXPECT_EQ(log.find("E\0X\0C\0E\0P\0T\0I\0O\0N", 0, 17), std::string::npos)
            << Vantrel::Text::FromUtf16LeBytes(log);
    }
    void SetUp() override {
        TempDataFolder::SetUp();
        const char* stage = std::getenv("Q7DEMOSTAGE");
        ASSERT_TRUE(stage) << "Q7DEMOSTAGE names the stage";
        m_stageRuntime = MakeTempFolder("stage-runtime");
        ::chmod(m_stageRuntime.c_str(), 0700);
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        std::filesystem::create_directories(dataDir() + "/stage");
        beforeStageStarts();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        m_relay = std::make_unique<PipeRelay>(runtimeDir(), m_stageRuntime);
        m_stagePid = start(stage, dataDir() + "/stage", dataDir() + "/stage-errors.txt",
                           {"VANTREL_RUNTIME_DIR=" + m_stageRuntime});
        ASSERT_GT(m_stagePid, 0);
        PlugInDemoLoadCell();
        // The stage takes commands once it serves its command pipe.
        const std::string commandPipe = m_stageRuntime + "/pipe/KvCommandPipe";
        const std::uint32_t begun = Vantrel::Platform::MonotonicMilliseconds();
        while (!std::filesystem::exists(commandPipe) &&
               Vantrel::Platform::ElapsedTicks(begun, Vantrel::Platform::MonotonicMilliseconds()) < ProcessTest::kPatience)
            std::this_thread::yield();
        ASSERT_TRUE(std::filesystem::exists(commandPipe)) << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    }
    void TearDown() override {
        // Every picture that the screens of the case asked for was there.
        for (const std::string& missing : MissingPictures::recorded())
            ADD_FAILURE() << "the screens asked for " << missing << ", which the resource folder does not hold";
        ApplicationRunWorkers::setWriterStartHook({});
        ApplicationWindowMaker::install({});
        m_relay.reset();
        ProcessTestSupport::TearDown();
        RemoveTree(m_stageRuntime);
    }

    // The stage's folder (its current folder) is made; a case may put its profiles there.
    virtual void beforeStageStarts() {}

    // The application windows and the desktops, the scripted application window as the top window with
    // the operator's script on its frames.
    void installScreens(std::function<void()> atBuild, std::vector<ScriptedApplication::Step> steps,
                        int closeAfterFrames, OperatorScript** script, ScriptedApplication** application,
                        std::vector<FixtureStep> beforePull = {}, int runs = 1) {
        InstallApplicationWindows();
        InstallDesktops();
        InstallTestBuilder();
        InstallRunViews();
        m_script = std::make_unique<OperatorScript>(closeAfterFrames, std::move(beforePull), runs);
        *script = m_script.get();
        OperatorScript* const operatorScript = m_script.get();
        ApplicationWindowMaker::install([=](int width, int height) {
            *application = new ScriptedApplication(width, height, atBuild, steps);
            (*application)->setFrameHooks([operatorScript] { operatorScript->afterUpdate(); },
                                          [operatorScript] { operatorScript->afterAnimate(); });
            return ApplicationWindowMaker::Window(*application);
        });
    }

    // The steps on the screens, run by the program to their end (the last step closes the main window).
    void runSteps(std::function<void()> atBuild, std::vector<ScriptedApplication::Step> steps) {
        OperatorScript* script = nullptr;
        ScriptedApplication* application = nullptr;
        installScreens(std::move(atBuild), std::move(steps), OperatorScript::kNoTest, &script, &application);
        runProgram();
        ASSERT_TRUE(application);
        EXPECT_TRUE(application->finished()) << application->stepsDone() << " steps done";
    }

    // The program as q6plus's main runs it, to the close of its main window.
    void runProgram() {
        // Only what the program asks for while it runs counts, not a test's own lookups before it.
        ForgetMissedPhrases();
        InstallMainLog();
        const SmartCountedPtr<NimbralOSXPMain> osMain(new NimbralOSXPMain());
        ASSERT_FALSE(osMain->isAlreadyRunning());
        InstallSettingsPages();
        EXPECT_EQ(RunMainProgram(osMain), 0);
        osMain->shutDown();
        FlushMainLog();
        expectNoPhraseMissed();
    }

    // Every text and box size the run asked for came from the delivered phrase files.
    static void expectNoPhraseMissed() {
        std::string missed;
        for (const std::wstring& key : MissedPhraseKeys())
            missed += " " + Vantrel::Text::ToUtf8(key);
        EXPECT_EQ(missed, "") << "keys shown as \"Text Not Found\"";
        std::string undefined;
        for (const std::wstring& key : MissedDefinitionKeys())
            undefined += " " + Vantrel::Text::ToUtf8(key);
        EXPECT_EQ(undefined, "") << "keys sized without a definition";
    }

    // Every command reached the stage, the pull to the target among them.
    void expectRelayedPull(const char* what) const {
        for (const std::string& failure : m_relay->failures())
            ADD_FAILURE() << failure;
        const std::vector<ControllerCommand> commands = m_relay->commands();
        EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const ControllerCommand& command) {
            return command.m_code == cControllerCommand_gotoDistanceAtVelocity && command.m_data1 == kTarget;
        })) << what;
    }

    std::string m_stageRuntime;
    pid_t m_stagePid = 0;
    std::unique_ptr<OperatorScript> m_script;
    std::unique_ptr<PipeRelay> m_relay;
};

// The codes of the relayed commands from the mark on.
std::vector<std::int32_t> CodesFrom(const std::vector<ControllerCommand>& commands, std::size_t mark);

// Whether `wanted` stands in `codes` in its order, other commands of the stand between them.
bool InOrder(const std::vector<std::int32_t>& codes, const std::vector<std::int32_t>& wanted);

// Each row's key and the button size get a definition of a known size (150 by 30), whatever the delivered
// definitions give them.
void DefinePhrasesOf(SettingsRecord& record, std::initializer_list<const wchar_t*> more);

// The setup menu's phrases (its buttons take their size from "Channels"), as the program's text
// definitions give them.
void DefineSetupMenuPhrases();

// The form in the newest popup's modal frame, when it is one of the class.
template <class Form> Form* NewestPopupForm() {
    if (!HasPopupWindows())
        return nullptr;
    const auto* frame = dynamic_cast<LayoutModalWindow*>(TarvishProduct::instance().popups().newest().get());
    if (!frame || frame->panel()->children().empty())
        return nullptr;
    return dynamic_cast<Form*>(frame->panel()->children().front().get());
}

// A click on the question's right button (the one that answers 1), as the operator presses it; false
// when it shows none.
bool ClickRightButton(const PromptPopupWindow& question);

// The first live edit box of the tree whose key is the id.
ZendalLayoutEditBox* FindEditBox(ZendalLayoutWindow& root, const wchar_t* id);

// How many message boxes of the open popups show the text; a popup already closing is not counted.
int OpenMessageCount(const std::wstring& text);

// The window's picture, as the screen would show it, in the test's working folder for review ("<name>.png").
void SavePicture(ZendalLayoutWindow& window, const std::string& name);

// The window painted at the surface's origin, as the screen would show it.
class NimbralOSXPDeviceContext;
void PaintOnto(ZendalLayoutWindow& window, const SmartCountedPtr<NimbralOSXPDeviceContext>& dc);

// What the results view of the lower-left panel draws now; empty without the panel and its view.
std::vector<std::wstring> ShownResults();

// The number after the label among the texts the results view draws now; NaN when there is none.
double ShownResult(const std::wstring& label);

// The label of the fixture test's peak load result.
inline constexpr const wchar_t* kPeak = L"Peak load";

// The operator's first steps of the results cases: the fixture test saved with one result the data
// step shows (the run's date, which every run fills), opened with "RunTest", run once and its run's row
// picked in the run list. `beforeStart` runs once the opened test's panel shows, before "StartTest".
std::vector<ScriptedApplication::Step> RunFixtureOnceSteps(std::function<void()> beforeStart);
