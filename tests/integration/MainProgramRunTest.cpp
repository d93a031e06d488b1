// The whole main program, in this process as q6plus runs it, against the demonstration stage started as
// a process: each has a runtime folder of its own, and a relay here passes both pipes on and records
// every command. The screens are installed; the top window is the application window with a script, its
// standard desktop is the vertical desktop, and an operator script plays the buttons: it picks the fixture
// test, runs it, presses the test control toolbar's start button and closes the main window once the
// test stopped, in the frame of the stop or some frames later, with the run-file
// writer on time or held back (one way a process: the program runs once in it). A client of the command
// server listens for the test's message. Other runs, with no automatic login, go through the start-up
// login page as an operator would, the last ones typing passwords under each account-check option; others
// show the standard desktop's message popup, open the height-mode popup and the hardware page, and open
// settings pages from the setup menu, edit and leave them, saving pictures of the colour and About pages
// for review.

#include "AccessList.h"
#include "AnswerFields.h"
#include "ApplicationRunWorkers.h"
#include "ApplicationWindowMaker.h"
#include "CoefficientDefinitionView.h"
#include "CommandOutput.h"
#include "ControllerCommand.h"
#include "ControllerCommandCodes.h"
#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DemoLoadCell.h"
#include "EditingHelpers.h"
#include "ErrorCorrectionManager.h"
#include "DesktopManager.h"
#include "FormBigCenterPanel.h"
#include "FormBottomToolbarSettings.h"
#include "FormColor.h"
#include "FormErrorCorrectionSettings.h"
#include "FormHardware.h"
#include "FormHeightMode.h"
#include "FormLECSettings.h"
#include "FormPromptMultiField.h"
#include "FormPromptOneField.h"
#include "FormResetPassword.h"
#include "FormStandardDesktop.h"
#include "FormStartupLogin.h"
#include "FormTestResultsView.h"
#include "FormTestView.h"
#include "FixtureTest.h"
#include "HeightModeRetract.h"
#include "InstallApplicationWindows.h"
#include "InstallDesktops.h"
#include "InstallRunViews.h"
#include "InstallSettingsPages.h"
#include "InstallTestBuilder.h"
#include "J4VerticalBottomToolbar.h"
#include "J4VerticalDesktop.h"
#include "J4VerticalMeasureWindow.h"
#include "KvDateDiscoveredCoefficient.h"
#include "KvRun.h"
#include "KvTest.h"
#include "KvTestViewBottomToolbar.h"
#include "LECSettingsManager.h"
#include "LayoutCodes.h"
#include "LayoutBreakoutWindow.h"
#include "LayoutModalWindow.h"
#include "LineClient.h"
#include "LoginGate.h"
#include "MainProgramFixture.h"
#include "MainLog.h"
#include "MainProgram.h"
#include "MakeCenteredModalWindow.h"
#include "MakeTestStep.h"
#include "ManagerPrompt.h"
#include "MessageSocket.h"
#include "MonotonicClock.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPMain.h"
#include "NimbralOSPrinting.h"
#include "CairoPictures.h"
#include "PanelLowerLeft.h"
#include "PipeRelay.h"
#include "PopupAvailableDataViewColumns.h"
#include "PopupMessageBox.h"
#include "PopupOpeners.h"
#include "PopupWindowList.h"
#include "ProcessTestSupport.h"
#include "QuorbitChannelManager.h"
#include "QuorbitFormAbout.h"
#include "QuorbitFormChannels.h"
#include "QuorbitFormHelp.h"
#include "QuorbitFormSecurity.h"
#include "QuorbitFormSettings.h"
#include "QuorbitFormTranslation.h"
#include "QuorbitSoundManager.h"
#include "RecordFormServices.h"
#include "RunExportServices.h"
#include "RunManager.h"
#include "RunReportPrinter.h"
#include "RunTemplateManager.h"
#include "RunViewsAccess.h"
#include "ScriptedApplication.h"
#include "SettingsRecordFormServices.h"
#include "TarvishProduct.h"
#include "TedsChips.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"
#include "ThrowAwayAccount.h"
#include "UnitLabels.h"
#include "VntConnect.h"
#include "XteaFileCipher.h"
#include "ZendalHelpManager.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutWindow.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

using ProcessTest::kPatience;
using ProcessTest::ReadFile;

// One way of closing the main window around the end of a run. The two numbers are independent: the
// frames are counted by the operator script, while the delay holds back the thread that writes the
// run files. The name becomes the last part of the test's name.
struct CloseCase {
    const char* name;
    // Frames between the test's stop and the closing of the window; 0 closes in the very frame of
    // the stop.
    int closeAfterFrames;
    int writerDelayMs; // how long the run-file writer is held back before it starts
};

// GoogleTest finds this function by the argument's namespace, so it has to stay beside CloseCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CloseCase& closing, std::ostream* out) {
    *out << closing.name;
}


class MainProgramRunTest : public MainProgramFixture, public testing::WithParamInterface<CloseCase> {};
class MainProgramLoginTest : public MainProgramFixture {};
// By the [Options] "OsLogin" of the settings INI file.
class MainProgramOsLoginTest : public MainProgramFixture, public testing::WithParamInterface<int> {};
class MainProgramDesktopTest : public MainProgramFixture {};
class MainProgramPrintTest : public MainProgramFixture {};
class MainProgramScreensTest : public MainProgramFixture {};
class MainProgramSettingsTest : public MainProgramFixture {};
class MainProgramToolbarsTest : public MainProgramFixture {};
class MainProgramPromptTest : public MainProgramFixture {};
class MainProgramRunListTest : public MainProgramFixture {};
class MainProgramSamplePromptTest : public MainProgramFixture {};
// The setup menu, the users page, the translation editor and the help page, in a process of their own.
class MainProgramSetupTest : public MainProgramFixture {};
class MainProgramSettingsPagesTest : public MainProgramFixture {};
class MainProgramResultsTest : public MainProgramFixture {};
class MainProgramColumnsTest : public MainProgramFixture {};
class MainProgramDefinitionTest : public MainProgramFixture {};
class MainProgramTemplatesTest : public MainProgramFixture {};

} // namespace

// Plays one complete run through the real main program and checks it from four sides: what the
// operator script managed to press, what a command client heard, which commands passed the relay,
// and what the run and test files hold afterwards. The file checks come after the main program has
// returned, so they also show that closing early loses nothing.
TEST_P(MainProgramRunTest, TheProgramRunsAFixtureTestOnTheStageAndKeepsItsRun) {
    const CloseCase& closing = GetParam();
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    installScreens(DefineSetupMenuPhrases, {}, closing.closeAfterFrames, &script, &application);
    // The hook has to be in place before the program starts its writer. With 0 frames and 400 ms
    // the window closes while the writer is still asleep, so the run files checked below exist
    // only if the exit waits for it.
    if (closing.writerDelayMs > 0)
        ApplicationRunWorkers::setWriterStartHook(
            [&closing] { std::this_thread::sleep_for(std::chrono::milliseconds(closing.writerDelayMs)); });
    // A client of the command server listens for the test's message. It gives up by itself, so a test
    // that fails early still joins it on the way out.
    std::string heard;
    // The thread fills `heard` and the test reads it only after join(), so no lock is needed.
    // `heard` is declared before the thread and therefore outlives it on an early return too. The
    // connection is tried again and again because the command server appears only once the program
    // below is up.
    std::jthread listener([&heard] {
        LineClient client;
        const std::uint32_t start = Vantrel::Platform::MonotonicMilliseconds();
        while (!client.connect(CommandServerPath())) {
            if (Vantrel::Platform::ElapsedTicks(start, Vantrel::Platform::MonotonicMilliseconds()) > kPatience)
                return;
            std::this_thread::yield();
        }
        // After "listen" the client waits for one line, at most kPatience. If none arrives in time
        // the comparison with the expected message fails.
        client.sendRaw("listen\n");
        heard = client.readLine(kPatience);
    });

    InstallMainLog();
    // This pointer keeps the platform object alive past the return of RunMainProgram, since
    // shutDown() is called on it after the checks that follow the main loop.
    const SmartCountedPtr<NimbralOSXPMain> osMain(new NimbralOSXPMain());
    ASSERT_FALSE(osMain->isAlreadyRunning());
    InstallSettingsPages();
    EXPECT_EQ(RunMainProgram(osMain), 0);
    // The start-up keeps the settings pages' services: their choice buttons and unit labels.
    EXPECT_TRUE(dynamic_cast<SettingsRecordFormServices*>(&RecordFormServices::current()));
    for (const int kind : {3, 24, 31})
        EXPECT_EQ(RunExportServices::current().unitLabelForKind(kind), UnitLabelForKind(kind)) << kind;
    // Entering the settings shows "Setup" in the prompt strip.
    ManagerPrompt::instance()->setPrompt(L"");
    // The main loop has ended, so the event is routed by a direct call instead of being posted.
    // The prompt was emptied just before, which keeps a "Setup" left over from the run from
    // passing for a new one.
    EXPECT_TRUE(Coordinator::instance().routeEvent(ZendalDataGuid(L"Setup"), L""));
    EXPECT_EQ(ManagerPrompt::instance()->text(), L"Setup");
    osMain->shutDown();
    FlushMainLog();
    // Joined before `heard` is read below. The wait is bounded, because both the connecting and
    // the reading give up after kPatience.
    listener.join();

    // Fatal, unlike the checks that follow, because they dereference the script.
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->m_saved);
    EXPECT_TRUE(script->m_pressed) << "the test control toolbar showed StartTest";
    EXPECT_TRUE(script->m_started) << ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(heard, "reached the target");
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    const std::vector<ControllerCommand> commands = m_relay->commands();
    // The code alone would also match a move to some other place, so the target and the speed must
    // fit as well. It is enough that one relayed command does, since other moves may surround the
    // pull.
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const ControllerCommand& command) {
        return command.m_code == cControllerCommand_gotoDistanceAtVelocity && command.m_data1 == kTarget &&
               command.m_data2 == kSpeed;
    })) << commands.size() << " commands relayed";
    // The first frame's poll reads the chip image and gives the stage its load limits, as one group.
    EXPECT_TRUE(InOrder(CodesFrom(commands, 0), {cControllerCommand_beginCommandGroup,
                                                 cControllerCommand_setLoadContinuationZone,
                                                 cControllerCommand_endCommandGroup}));

    bool samples = false;
    bool coefficients = false;
    // The two flags gather over all the files, whatever order the folder lists them in. Iterating
    // a folder that does not exist throws, which fails the test as well.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Runs")) {
        samples = samples || entry.path().extension() == ".vntrundata";
        coefficients = coefficients || entry.path().extension() == ".vntcoefs";
    }
    EXPECT_TRUE(samples && coefficients);
    const KvRunPtr run = loadRun(kFixture, {}, 1);
    ASSERT_TRUE(run);
    // The largest distance of all samples is compared, not the last one, so it does not matter
    // where the stage stands when sampling ends. A pull that falls short of the target or
    // overshoots it by more than 0.05 fails.
    float farthest = 0;
    for (const StreamMessagePtr& sample : run->samples())
        farthest = std::max(farthest, sample->m_d);
    EXPECT_NEAR(farthest, kTarget, 0.05);
    const KvTestPtr saved = loadTest(kFixture);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->runs().size(), 1u);
    // Fatal because the fourth step is taken by its index next. Its duration was edited by the
    // operator script, so finding the edited text in the reloaded test shows that the exit saved
    // the test.
    ASSERT_EQ(saved->steps().size(), 5u);
    const KvCoefficientPtr duration = saved->steps()[3]->findCoefficient(ZendalDataGuid(L"CoefDuration"));
    ASSERT_TRUE(duration);
    EXPECT_EQ(duration->valueHolder()->toWideString(), OperatorScript::kEditedDuration)
        << "the test is saved over its file at exit";
    expectNoExceptionLogged();
}

// Runs the fixture test twice and then reads what the operator script noted from the run list and
// the data view: the rows shown, the selected run, and the row order before and after sorting.
TEST_F(MainProgramRunListTest, TheFixtureRunTwiceListsTwoRunsAndTheFirstRowSelectsRunOne) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    // The window closes one frame after the stop, and the final 2 asks for two runs. The empty
    // arguments leave out the build hook, the scripted steps and the additional test steps.
    installScreens({}, {}, 1, &script, &application, {}, 2);
    runProgram();
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->m_started) << ReadFile(dataDir() + "/stage-errors.txt");
    // The list shows run numbers counted from 1, while the selection is an index counted from 0. A
    // click on the row "1" must therefore give selection 0.
    EXPECT_EQ(script->m_runRows, (std::vector<std::wstring>{L"1", L"2"}));
    EXPECT_EQ(script->m_selectedAfterFirstRow, 0) << "run 1 is the selected run";
    EXPECT_TRUE(script->m_dataViewInstalled);
    EXPECT_GT(script->m_dataViewColumns, 0) << "the test's default columns";
    EXPECT_EQ(script->m_dataViewRows, (std::vector<std::int32_t>{0, 1}));
    // Two runs are the fewest that can show a sort at all: the rows 0, 1 must come back as 1, 0.
    EXPECT_EQ(script->m_dataViewSortedRows, (std::vector<std::int32_t>{1, 0}));
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. The first three cases vary the frame of closing with the writer on time; the
// last closes in the frame of the stop with the writer held back.
INSTANTIATE_TEST_SUITE_P(Closing, MainProgramRunTest,
                         testing::Values(CloseCase{"InTheFrameOfTheStop", 0, 0},
                                         CloseCase{"TheFrameAfter", 1, 0},
                                         CloseCase{"ThreeFramesLater", 3, 0},
                                         CloseCase{"WithTheWriterHeldBack", 0, 400}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

namespace {

// Pixels darker than mid-grey in the rows from `top` to `bottom` of the page (from 1) at 30 dpi.
int InkInRows(const std::string& pdf, int page, int top, int bottom) {
    // With -singlefile the tool writes exactly "<prefix>.png" and adds no page number of its own,
    // so the page goes into the prefix. At 30 dpi a row is a thirtieth of an inch: rows 60 to 200
    // cover the page from 2 inches to about 6.7 inches below its top edge.
    const std::string prefix = pdf + "-page";
    const std::string n = std::to_string(page);
    // A page that cannot be rendered or read gives -1, which is below any real count, so a check
    // for a minimum of ink fails instead of taking it for a blank page.
    if (std::system(("pdftoppm -r 30 -f " + n + " -l " + n + " -singlefile -png '" + pdf + "' '" + prefix + "'")
                        .c_str()) != 0)
        return -1;
    cairo_surface_t* const picture = CairoPictures::FromPngFile(prefix + ".png");
    if (!picture)
        return -1;
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(picture);
    int ink = 0;
    const int width = cairo_image_surface_get_width(picture);
    // The lower limit is cut to the height of the picture, so a short page is never read past its
    // last row. If `top` already lies below the picture, the count stays 0.
    for (int y = top; y < std::min(bottom, cairo_image_surface_get_height(picture)); ++y) {
        // Rows are found by the stride, which is in bytes and may be more than four times the
        // width, and only then read as 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture) +
                                                                  y * cairo_image_surface_get_stride(picture));
        // The mean of red, green and blue must be below 128. Grey 127 counts and grey 128 does
        // not; pure red counts because 255 / 3 is 85, while pure yellow, at 170, does not.
        for (int x = 0; x < width; ++x)
            ink += (((row[x] >> 16) & 0xFF) + ((row[x] >> 8) & 0xFF) + (row[x] & 0xFF)) / 3 < 128 ? 1 : 0;
    }
    cairo_surface_destroy(picture);
    return ink;
}

} // namespace

// After a fixture run with run 1 selected, the run report prints the data view with the statistics and
// the graph, and the tolerance view prints its rows; on a machine without printers each is a PDF file
// in the data folder's printouts.
TEST_F(MainProgramPrintTest, TheDataToleranceAndStatisticsViewsPrintRunOneAndItsGraph) {
    // The printouts can be judged only with these tools, so the test is skipped before the program
    // and the stage are started.
    if (std::system("command -v pdfinfo pdftoppm pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    installScreens({}, {}, 1, &script, &application);
    std::wstring runCell;
    // Set between installing the screens and running the program, so installScreens must already
    // have filled `script`. The hook works while the run's views are still alive, which is why
    // both the cell's text and the printing belong in it.
    script->m_afterRun = [&runCell] {
        // The text is taken from the view itself, just before printing, so the report is compared
        // with what the operator saw and not with a fixed date or number.
        runCell = RunViewsAccess::current().dataListView().cellText(0, 0, 0);
        // The report has to be printed before the tolerance view: the files are told apart below
        // only by their order.
        PrintRunReport(true, true, true, {});
        ZendalListView& tolerance = RunViewsAccess::current().toleranceListView();
        const SmartCountedPtr<NimbralOSPrinting> job = TarvishProduct::instance().osMain()->newPrinting();
        // The rows are printed only after both the document and its first page have begun. If
        // either fails, a printout is absent and the count of files below shows it.
        if (job && job->beginDocument() && job->beginPage()) {
            tolerance.printPages(*job, true, false, true, false, {});
            job->endDocument();
        }
    };
    runProgram();
    ASSERT_TRUE(script->m_started) << ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(script->m_selectedAfterFirstRow, 0);
    std::vector<std::string> printouts;
    if (std::filesystem::exists(dataDir() + "/Printouts"))
        for (const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Printouts"))
            if (entry.path().extension() == ".pdf")
                printouts.push_back(entry.path().string());
    // The second file of the same second is "...-2.pdf".
    std::sort(printouts.begin(), printouts.end(), [](const std::string& a, const std::string& b) {
        // Shorter names come first, then the order of the letters. For two files of one second,
        // "x.pdf" and "x-2.pdf", plain text order would put the second one first, since "-" sorts
        // before "."; the length puts them right. Files of different seconds have names of equal
        // length and sort by their time.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // Fatal, because both entries are used by index from here on.
    ASSERT_EQ(printouts.size(), 2u) << "the report and the tolerance view";
    // Extracts the text of a single page to standard output. Error output is dropped, so a page
    // that cannot be read gives an empty text and the searches in it fail.
    const auto text = [](const std::string& pdf, int page) {
        const std::string n = std::to_string(page);
        return CommandOutput("pdftotext -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null");
    };
    const std::string& report = printouts[0];
    // The blanks after "Pages:" are the column padding of pdfinfo and part of the searched text,
    // so they must stay as they are.
    EXPECT_NE(CommandOutput("pdfinfo '" + report + "'").find("Pages:           2"), std::string::npos)
        << "the graph page, then the table of run 1 with its statistics";
    EXPECT_NE(text(report, 1).find("Page 1"), std::string::npos);
    EXPECT_GT(InkInRows(report, 1, 60, 200), 50) << "the graph is drawn on the first page";
    const std::string table = text(report, 2);
    EXPECT_NE(table.find("Page 2"), std::string::npos) << table;
    // An empty string is found in any text, so without this check the search for run 1's row would
    // pass when the view had no cell text at all.
    ASSERT_FALSE(runCell.empty());
    EXPECT_NE(table.find(Vantrel::Text::ToUtf8(runCell)), std::string::npos) << "run 1's row: " << table;
    EXPECT_NE(CommandOutput("pdfinfo '" + printouts[1] + "'").find("Pages:           1"), std::string::npos)
        << "the tolerance view's header on one page";
    expectRelayedPull("the fixture run");
}

// Tries one way after another of getting past the login: picking a user without a password, the
// translation key, desktop events, and a wrong answer on the reset page. The page must hold
// against each of them, and only then does the right password open the desktop.
TEST_F(MainProgramLoginTest, OnlyTheStartupLoginShowsUntilAUserTypedThePassword) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    bool reached = false;
    // The distributor's automatic login would skip the page under test, so it is switched off
    // while the program builds. The administrator gets a password of digits because the script
    // types it on the page's keypad.
    const auto atBuild = [] {
        ZendalSecurityManager& users = ZendalSecurityManager::instance();
        users.findUser(ZendalDataGuid(L"UserDistributor"))->setFieldText(ZendalDataGuid(L"AutoLogin"), L"No");
        EXPECT_TRUE(users.findUser(ZendalDataGuid(L"UserAdministrator"))->setPasswordFromTyped(L"2580"));
    };
    // The accounts live as long as the process: a later case in it starts as the accounts were.
    struct AccountsRestored {
        // A destructor does this so that it also happens when the test returns early. Both
        // accounts are checked for null because it runs whether or not the program got as far as
        // building them. An empty typed password brings the administrator back to having none.
        ~AccountsRestored() {
            ZendalSecurityManager& users = ZendalSecurityManager::instance();
            if (const auto distributor = users.findUser(ZendalDataGuid(L"UserDistributor")))
                distributor->setFieldText(ZendalDataGuid(L"AutoLogin"), L"Yes");
            if (const auto administrator = users.findUser(ZendalDataGuid(L"UserAdministrator")))
                administrator->setPasswordFromTyped(L"");
        }
    } const restored;
    const auto state = [] { return ScriptedApplication::currentState(); };
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    // Posts one event a digit, in order: "2580" becomes Keyboard2, Keyboard5, Keyboard8 and
    // Keyboard0.
    const auto typeOnKeypad = [](const std::wstring& digits) {
        for (const wchar_t digit : digits)
            ScriptedApplication::post(std::wstring(L"Keyboard") + digit);
    };
    // The page is still there after `what`; then the next try.
    const auto keeps = [state](const wchar_t* page, const wchar_t* what, std::function<void()> next) {
        // Captured by value, because the parameters of `keeps` are gone by the time the step runs.
        // The step reports a page that gave way but still returns true, so the remaining tries are
        // made all the same.
        return [=] {
            EXPECT_EQ(state(), page) << what;
            next();
            return true;
        };
    };
    // In a `keeps` step the text names the try made by the step before it, and the function passed
    // in starts the next one. The step labelled "a user button", for example, checks the posted
    // UserAdministrator and then presses Ctrl+F4. Inserting or moving a try means shifting both.
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (state() != L"StartupLogin")
                return false;
            EXPECT_TRUE(dynamic_cast<FormStartupLogin*>(application->shownPage())) << "the login page alone";
            if (application->shownPage())
                ExpectLoginPageLayout(*application, *application->shownPage(),
                                      {{L"ResetPassword", ZendalLayoutWindow::kPlaceBottomLeft},
                                       {L"Exit", ZendalLayoutWindow::kPlaceBottomRight}});
            post(L"UserAdministrator");
            return true;
        },
        keeps(L"StartupLogin", L"a user button", [] { ScriptedApplication::pressKey(SDLK_F4, KMOD_LCTRL); }),
        keeps(L"StartupLogin", L"Ctrl+F4", [post] {
            // Clears the Ctrl that the key press before it set, so that later input is not taken
            // together with it.
            SDL_SetModState(KMOD_NONE);
            post(L"StandardDesktop");
        }),
        keeps(L"StartupLogin", L"StandardDesktop", [post] { post(L"TranslationDesktop"); }),
        keeps(L"StartupLogin", L"TranslationDesktop", [post] { post(L"ResetPassword"); }),
        [&] {
            if (state() != L"ResetPassword")
                return false;
            const auto* page = dynamic_cast<FormResetPassword*>(application->shownPage());
            EXPECT_TRUE(page);
            if (page)
                ExpectLoginPageLayout(*application, *page, {{L"Exit", ZendalLayoutWindow::kPlaceBottomRight}});
            // One more than the expected response is sure to be wrong, whatever challenge the page
            // drew. A fixed number could be the right answer by chance.
            if (page)
                typeOnKeypad(std::to_wstring(FormResetPassword::expectedResponse(page->challenge()) + 1));
            post(L"Done");
            return true;
        },
        keeps(L"ResetPassword", L"a wrong response", [post] { post(L"StandardDesktop"); }),
        keeps(L"ResetPassword", L"StandardDesktop after a wrong response", [post] { post(L"StartupLogin"); }),
        [&] {
            if (state() != L"StartupLogin")
                return false;
            // The events are handled in the order they are posted: first the user, then the digits
            // for that user, then "Done".
            post(L"UserAdministrator");
            typeOnKeypad(L"2580");
            post(L"Done");
            return true;
        },
        [&] {
            if (state() != L"StandardDesktop")
                return false;
            EXPECT_TRUE(ShownDesktop(application));
            EXPECT_TRUE(LoginGate::isAuthenticated());
            reached = true;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens(atBuild, steps, OperatorScript::kNoTest, &script, &application);

    runProgram();
    EXPECT_TRUE(reached) << "the user button and the keypad's digits open the desktop";
}

// Follows one error message from its event to its popup, a click on it, and the delayed request to
// close it, then checks that a second toolbar with the same id closes the first. `reached` notes
// the last step done, so a stalled script says where it stopped.
TEST_F(MainProgramDesktopTest, AQuickErrorShowsOverTheDesktopAndAClickAsksOnceToCloseIt) {
    ScriptedApplication* application = nullptr;
    bool closed = false;
    int reached = 0;
    const auto popups = [] { return &TarvishProduct::instance().popups(); };
    // Counts the waiting messages of one id without taking them out, so the queue's own handling
    // is not disturbed.
    const auto queued = [](const wchar_t* id) {
        int count = 0;
        for (const auto& message : TarvishProduct::instance().messages())
            count += message->id().text() == id ? 1 : 0;
        return count;
    };
    // A counted pointer, so the popup object lives on after the list has dropped it. Otherwise a
    // new window could get the same address and be taken for this one in the comparisons below.
    SmartCountedPtr<ZendalLayoutWindow> quickError;
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop")
                return false;
            EXPECT_TRUE(dynamic_cast<FormStandardDesktop*>(application->shownPage())) << "the standard desktop shows";
            reached = 1;
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"QuickError"), 300, L"Stage fault 7", {}, {}, {}, {});
            return true;
        },
        [&] {
            // Other messages of the start-up may show too: once the queue is quiet they are put away
            // (a click would close whichever popup is newest six turns later) until the quick error is the
            // newest.
            if (!TarvishProduct::instance().messages().empty() || popups()->empty())
                return false;
            // The message box is not the popup itself: it is the first child of the panel inside a
            // modal frame. Both casts are checked, because the newest popup may be of another
            // kind.
            const auto* frame = dynamic_cast<LayoutModalWindow*>(popups()->newest().get());
            const auto* box = frame ? dynamic_cast<PopupMessageBox*>(frame->panel()->children().at(0).get()) : nullptr;
            // Anything but the expected message is put away, one popup a turn, and the step starts
            // over. The null test comes first, since the text is read through the box.
            if (!box || dynamic_cast<const ZendalLayoutLabel&>(*box->messageLabel()).text() != L"Stage fault 7") {
                popups()->removeNewest();
                return false;
            }
            EXPECT_EQ(box->style(), PopupMessageBox::kStyleError);
            quickError = popups()->newest();
            ScriptedApplication::click(frame->x() + 100, frame->y() + 100);
            reached = 2;
            return true;
        },
        [&] {
            // Held back six turns in the queue: one "RemovePopups", the popup still open.
            if (queued(L"RemovePopups") == 0)
                return false;
            // One click must ask exactly once. The popup is still the newest here because the
            // request has only been queued, not carried out.
            EXPECT_EQ(queued(L"RemovePopups"), 1);
            EXPECT_EQ(popups()->newest(), quickError);
            reached = 3;
            return true;
        },
        [&] {
            // The whole list is searched, not just its newest entry, because another popup may
            // have opened above the error in the meantime.
            for (std::size_t index = 0; index < popups()->size(); ++index)
                if (popups()->at(index) == quickError)
                    return false;
            // The list is emptied first, so the counts below speak of the toolbar alone.
            while (!popups()->empty())
                popups()->removeNewest();
            // Makes a new window on every call, always with the same id. The second OpenPopup
            // therefore meets a different object, which shows that the id decides whether an open
            // toolbar is closed.
            const auto toolbar = [] {
                return SmartCountedPtr<ZendalLayoutWindow>(new LayoutBreakoutWindow(
                    ZendalDataGuid(kDesktopPopupId), 20, 20, 200, 60, LayoutBreakoutWindow::kSlideFromAbove));
            };
            OpenPopup(toolbar(), {}, false);
            EXPECT_EQ(popups()->size(), 1u);
            OpenPopup(toolbar(), {}, false);
            EXPECT_TRUE(popups()->empty()) << "a second toolbar of the id toggles the open one off";
            closed = true;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    // This test installs the screens itself because it needs no operator script, only the scripted
    // window. All of it must happen before the program starts and asks for its window.
    InstallApplicationWindows();
    InstallDesktops();
    InstallTestBuilder();
    InstallRunViews();
    ApplicationWindowMaker::install([&](int width, int height) {
        // The raw pointer is kept for the steps, while the returned Window is what the program
        // holds. `steps` is captured by reference and must be complete before the program makes
        // the window.
        application = new ScriptedApplication(width, height, {}, steps);
        return ApplicationWindowMaker::Window(application);
    });
    runProgram();
    EXPECT_TRUE(closed) << "every step ran; the last done: " << reached;
}

// Takes three things through the real program in one start: a click on the load row of the
// readout, the height-mode popup with its cancel band, and the hardware page in the setup. Two
// marks in the relay's list of commands keep the commands of the click apart from those of the
// cancel.
TEST_F(MainProgramScreensTest, TheHeightModePopupAndTheHardwarePageOpenThroughTheProgram) {
    // The file has to be there before the program starts and reads its settings.
    writeDataFile("Settings/Vantrel.ini", "[Datum]\nHeightModeRetractDelay=0.3\n");
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::size_t mark = 0;
    bool popupShown = false;
    bool popupClosed = false;
    std::wstring hardwareLine;
    const auto state = [] { return ScriptedApplication::currentState(); };
    const auto heightModePopup = [] { return NewestPopupForm<FormHeightMode>(); };
    std::size_t readoutMark = 0;
    bool readoutShown = false;
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (state() != L"StandardDesktop" || !ShownDesktop(application) || !StartUpMessagesPutAway())
                return false;
            // The readout in its place, touchable once painted: the load row's square is clicked.
            const J4VerticalMeasureWindow* readout = FindWindow<J4VerticalMeasureWindow>(*ShownDesktop(application));
            if (!readout || readout->hitRectangles().empty())
                return false;
            readoutShown = readout->name() == L"MeasureWindow";
            int x = 0;
            int y = 0;
            // A window's position is relative to its parent, while a scripted click is given in
            // coordinates of the main window, so the offsets are added up to the root. A readout
            // at 10, 20 in a parent at 0, 30 gives 10, 50.
            for (const ZendalLayoutWindow* window = readout; window; window = window->parent()) {
                x += window->x();
                y += window->y();
            }
            const auto& square = readout->hitRectangles().front();
            // Taken before the click, so that commands the start-up already sent cannot satisfy
            // the wait in the next step.
            readoutMark = m_relay->commands().size();
            ScriptedApplication::click(x + static_cast<int>(square.m_x + square.m_width / 2),
                                       y + static_cast<int>(square.m_y + square.m_height / 2));
            return true;
        },
        [&] {
            if (!InOrder(CodesFrom(m_relay->commands(), readoutMark), {1004, 1025}))
                return false;
            // As the standard desktop's "FormHeightMode" command opens it.
            const SmartCountedPtr<ZendalLayoutWindow> popup(new FormHeightMode(
                0, 0, 500, 400, 20, L"EstablishTableDatum", L"MoveUp", L"MoveDown", L"XXX"));
            popup->build();
            ShowPopupWindow(ZendalDataGuid(L"FormHeightMode"),
                            MakeCenteredModalWindow(popup, ShownDesktop(application)->width(),
                                                    ShownDesktop(application)->height(), true, true));
            return true;
        },
        [&] {
            const FormHeightMode* popup = heightModePopup();
            if (!popup)
                return false;
            popupShown = popup->promptKey() == L"EstablishTableDatum";
            // A new mark just before the cancel press: the stop sent for the readout's click lies
            // before it and does not count for the cancel.
            mark = m_relay->commands().size();
            // The frame sits where the content's corner is: press the middle of the cancel band.
            const ZendalLayoutWindow& frame = *TarvishProduct::instance().popups().newest();
            // The popup was made 500 wide and 400 high with the band along its lower edge. Half
            // the width, 250, and half a band height up from 400 give the middle of the band.
            ScriptedApplication::click(frame.x() + 250, frame.y() + 400 - FormHeightMode::kBand / 2);
            return true;
        },
        [&] {
            // The band's press is not the popup's, so its frame closes at once; the sequence goes on.
            popupClosed = !HasPopupWindows();
            return true;
        },
        [&] {
            // Leaving for the setup waits until the retract has finished, since the commands of
            // its second group are checked at the end.
            if (HeightModeRetract::instance().state() != HeightModeRetract::kDone)
                return false;
            ScriptedApplication::post(L"Setup");
            return true;
        },
        [&] {
            if (Coordinator::instance().mode().text() != Coordinator::kModeSetup)
                return false;
            ScriptedApplication::post(L"Hardware");
            return true;
        },
        [&] {
            const auto* page = dynamic_cast<FormHardware*>(Coordinator::instance().centrePane().get());
            if (!page)
                return false;
            // The first child carries the text. A page without children leaves the line empty, and
            // the comparison after the run then fails.
            if (!page->children().empty())
                hardwareLine = dynamic_cast<ZendalLayoutLabel&>(*page->children().front()).text();
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);

    runProgram();

    ASSERT_TRUE(application);
    EXPECT_TRUE(application->finished()) << application->stepsDone() << " steps done";
    EXPECT_TRUE(popupShown);
    EXPECT_TRUE(popupClosed);
    EXPECT_EQ(hardwareLine, L"Emulated encoder box.");
    EXPECT_TRUE(readoutShown) << "the readout of the real start-up, in its place";
    EXPECT_TRUE(InOrder(CodesFrom(m_relay->commands(), readoutMark), {1004, 1025})) << "stop, then the load zeroed";
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    // The stop group, then the group at the end of the retract delay.
    const std::vector<std::int32_t> codes = CodesFrom(m_relay->commands(), mark);
    // The first four codes are the stop group and the last three are the group after the delay.
    // Code 1049 is expected in both, so a single group would not satisfy the list.
    EXPECT_TRUE(InOrder(codes, {1021, 1004, 1049, 1022, 1021, 1049, 1022})) << testing::PrintToString(codes);
}

// Goes through several setup pages in one start. A page edit must reach its record, the
// corrections page must offer only what the user's rights allow, a click must select the colour
// under it, and two calibration values must arrive in the load cell's table.
TEST_F(MainProgramSettingsTest, ASetupPageEditedAndLeftWithDoneKeepsTheEditAndPagesFollowTheUsersRights) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    bool reached = false;
    const auto atBuild = [] {
        DefinePhrasesOf(*QuorbitChannelManager::instance().at(0), {L"Channels", L"cName"});
        DefinePhrasesOf(*ErrorCorrectionManager::instance().at(0), {});
        DefinePhrasesOf(*LECSettingsManager::instance().at(0), {});
        // Quiet clicks: SDL keeps the error text of a sound file it could not open in the sound thread
        // after the thread ended, which the leak checker reports.
        QuorbitSoundManager::instance()
            .record(ZendalDataGuid(L"SoundButtonPress"))
            ->setFieldText(L"SoundEnabled", L"No");
    };
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    const auto shown = [] { return Coordinator::instance().centrePane(); };
    // True only for a page of exactly this class, not of a derived one, that already has children.
    // A page is in the centre pane before it is built, and a step that acted then would find
    // nothing to work on.
    const auto showsClass = [shown](const std::type_info& type) {
        const auto page = shown();
        if (!page)
            return false;
        const auto& shownPage = *page;
        return typeid(shownPage) == type && !page->children().empty();
    };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" || !ShownDesktop(application))
                return false;
            // The setup desktop asks for the setup mode as it is built.
            post(L"SetupDesktop");
            return true;
        },
        [&] {
            if (Coordinator::instance().mode().text() != Coordinator::kModeSetup)
                return false;
            post(L"Channels");
            return true;
        },
        [&] {
            if (!showsClass(typeid(QuorbitFormChannels)))
                return false;
            const auto page = shown().dynamicCast<QuorbitFormChannels>();
            page->setFieldText(L"ChannelResolution", L"0.0025");
            post(L"Done");
            return true;
        },
        [&] {
            // The page and the channel each hold their own value, so the wait on the channel's
            // record shows that "Done" carried the edit over.
            if (QuorbitChannelManager::instance().at(0)->fieldText(L"ChannelResolution") != L"0.0025")
                return false;
            // The logged-in user may open the SLEC tables and nothing else of the corrections.
            ZendalSecurityManager::instance().currentUser()->addField(L"SLECSettings", L"AccessReadWrite", 0);
            post(L"ErrorCorrections");
            return true;
        },
        [&] {
            if (!showsClass(typeid(FormErrorCorrectionSettings)))
                return false;
            // The class must be exactly ZendalLayoutButton, so children of derived classes are
            // left out of the count. The static cast is valid because the class was compared just
            // before.
            std::vector<const ZendalLayoutButton*> buttons;
            for (const auto& child : shown()->children()) {
                const auto& widget = *child;
                if (typeid(widget) == typeid(ZendalLayoutButton))
                    buttons.push_back(static_cast<const ZendalLayoutButton*>(child.get()));
            }
            EXPECT_EQ(buttons.size(), 1u);
            if (!buttons.empty()) {
                EXPECT_EQ(buttons[0]->eventId(), ZendalDataGuid(L"SLEC"));
                // The single button sits 10 in from the right edge of the page and 10 below its
                // top.
                EXPECT_EQ(buttons[0]->x() + buttons[0]->width(), shown()->width() - 10);
                EXPECT_EQ(buttons[0]->y(), 10);
            }
            post(L"Done");
            return true;
        },
        [&] {
            // An empty page id means that the page has been left. Posting the next page earlier
            // could mix its opening with the closing of this one.
            if (!Coordinator::instance().settingsPageId().text().empty())
                return false;
            post(L"ColorsSettings");
            return true;
        },
        [&] {
            if (!showsClass(typeid(FormColor)))
                return false;
            const auto page = shown().dynamicCast<FormColor>();
            EXPECT_EQ(page->rowCount(), ColorManager::instance().size());
            const auto list = page->listWindow();
            // The click goes to the middle of the fourth band of the list. With rows 20 high that
            // is y = 70; it must select the colour with index 2, so the first band is not a colour
            // row.
            const int rowHeight = list->rowHeight();
            int closeFlag = 0;
            // A click is made of both events, the button going down and coming up at the same
            // place.
            for (const int kind : {ZendalLayoutEvent::kLeftDown, ZendalLayoutEvent::kLeftUp})
                list->handleInput(ZendalLayoutEvent(kind, 100, 3 * rowHeight + rowHeight / 2), &closeFlag);
            EXPECT_EQ(page->selectedColour().get(), ColorManager::instance().at(2).get());
            EXPECT_EQ(ColorManager::instance().at(2)->fieldText(L"ColorIsSel"), L"1");
            SavePicture(*page, "settings-page-Colors");
            post(L"Done");
            return true;
        },
        [&] {
            if (!Coordinator::instance().settingsPageId().text().empty())
                return false;
            post(L"About");
            return true;
        },
        [&] {
            if (!showsClass(typeid(QuorbitFormAbout)))
                return false;
            SavePicture(*shown(), "settings-page-About");
            EXPECT_EQ(ManagerPrompt::instance()->text(), L"AboutSettings");
            post(L"LECSettings-zodi");
            return true;
        },
        [&] {
            // The load cell's calibration page: two typed boxes saved into the cell's table (the stage has
            // no chip to take them, which the page says in its popup).
            if (!showsClass(typeid(FormLECSettings)))
                return false;
            const auto page = shown().dynamicCast<FormLECSettings>();
            page->grid().value(0, 0)->setDouble(12.5);
            page->grid().value(0, 1)->setDouble(3);
            post(L"SaveCellCal");
            return true;
        },
        [&] {
            // 12.5 and 3 are exact in both double and float, so they can be compared without a
            // tolerance. The first value is the sign that the save has happened, and the second
            // must have come with it.
            if (LoadCellCalibration().values[0] != 12.5f)
                return false;
            EXPECT_EQ(LoadCellCalibration().values[1], 3.0f);
            reached = true;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens(atBuild, steps, OperatorScript::kNoTest, &script, &application);

    runProgram();
    EXPECT_TRUE(reached) << "the script reached the load cell's calibration save";
    expectNoExceptionLogged();
}

// Follows the bottom toolbar from the tests view through a loaded test into the setup, checking
// its class and buttons at each stop. On the way it also shows that typed letters filter the test
// library.
TEST_F(MainProgramToolbarsTest, TheTestsViewShowsAtStartAndTheViewsAndSetupBringTheirBottomToolbars) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    bool reached = false;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    // Looked up afresh at every use, because a change of view replaces the toolbar and a kept
    // pointer would belong to the old one.
    const auto bottomToolbar = [] { return Coordinator::instance().bottomToolbar().get(); };
    // The ids of the toolbar's buttons.
    const auto buttonsOf = [](const ZendalLayoutWindow* toolbar) {
        // Gives the event ids of the direct children that are buttons, derived classes included,
        // in the order of the children. The caller must have a toolbar.
        std::vector<std::wstring> ids;
        for (const auto& child : toolbar->children())
            if (const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get()))
                ids.push_back(button->eventId().text());
        return ids;
    };
    const auto has = [](const std::vector<std::wstring>& ids, const wchar_t* id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" || !ShownDesktop(application) ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            EXPECT_TRUE(dynamic_cast<KvTestViewBottomToolbar*>(bottomToolbar()));
            EXPECT_TRUE(has(buttonsOf(bottomToolbar()), L"BrowseTest")) << "the distributor may author tests";
            // The test is made, saved as a file and then released, and the library is read again
            // so that it lists the file. Releasing it matters for the next steps: a current test
            // can then only come from "RunTest" loading it.
            MakeFixtureTest();
            EXPECT_TRUE(SaveCurrentTest(gKvTestPtr, L"Fixture.vnttestdef", true));
            gKvTestPtr.reset();
            TestManager::instance().refresh({});
            // Typed letters reach the view through the main window and filter the library.
            ScriptedApplication::typeText("fi");
            return true;
        },
        [&] {
            // The letters "fi" must leave the fixture test as the one and only match; a filter
            // that had not yet taken effect could show more names.
            if (TestManager::instance().matchingNames() != std::vector<std::wstring>{kFixture})
                return false;
            post(L"ClearFiltering");
            // Everything is deselected first, so that "RunTest" finds the fixture test as the
            // single selection.
            TestManager::instance().deselectAll();
            TestManager::instance().selectByName(kFixture);
            post(L"RunTest");
            return true;
        },
        [&] {
            if (!gKvTestPtr || !dynamic_cast<J4VerticalBottomToolbar*>(bottomToolbar()) ||
                buttonsOf(bottomToolbar()).empty())
                return false;
            const std::vector<std::wstring> ids = buttonsOf(bottomToolbar());
            EXPECT_TRUE(has(ids, L"Done") && has(ids, L"OutputData") && has(ids, L"ImportRun"))
                << testing::PrintToString(ids);
            post(L"Setup");
            return true;
        },
        [&] {
            // The setup desktop builds its toolbar in the frame after the mode changes.
            if (Coordinator::instance().mode().text() != Coordinator::kModeSetup ||
                buttonsOf(bottomToolbar()).empty())
                return false;
            EXPECT_TRUE(dynamic_cast<FormBottomToolbarSettings*>(bottomToolbar()));
            // The complete list is compared here, not just one id, so any further button in the
            // setup toolbar fails the test.
            EXPECT_EQ(buttonsOf(bottomToolbar()), std::vector<std::wstring>{L"Done"});
            reached = true;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens(DefineSetupMenuPhrases, steps, OperatorScript::kNoTest, &script, &application);

    runProgram();
    ASSERT_TRUE(application);
    EXPECT_TRUE(reached) << application->stepsDone() << " steps done";
    expectNoExceptionLogged();
}

// ---- The setup menu, the users page, the translation editor and the help page

// The user record's own field phrases, unique names, and the factory account logging in by itself.
void PrepareAccountsForFactoryLogin() {
    ZendalSecurityManager& users = ZendalSecurityManager::instance();
    DefinePhrasesOf(*users.at(0), {L"Channels", L"SecuritySettings", L"SelUser"});
    // The automatic login is switched off for all accounts first and switched on for the factory
    // only afterwards. In the other order the loop would undo it. The record keys serve as display
    // names because they differ from one another.
    for (std::int32_t i = 0; i < users.count(); ++i) {
        const ZendalSecurityManager::UserPtr user = users.at(i);
        user->setFieldText(L"UserDisplayName", user->recordKey().text());
        user->setFieldText(L"AutoLogin", L"No");
    }
    users.findUser(L"UserFactory")->setFieldText(L"AccountEnabled", L"Yes");
    users.findUser(L"UserFactory")->setFieldText(L"AutoLogin", L"Yes");
}

// Each page of the factory's setup menu, opened from the menu and left with "Done", draws its texts from
// the delivered phrase files (the run fails on any it lacks); its picture is kept for review.
TEST_F(MainProgramSettingsPagesTest, EveryPageOfTheSetupMenuShowsItsTexts) {
    const auto atBuild = [] {
        PrepareAccountsForFactoryLogin();
        QuorbitSoundManager::instance()
            .record(ZendalDataGuid(L"SoundButtonPress"))
            ->setFieldText(L"SoundEnabled", L"No");
    };
    const auto shown = [] { return Coordinator::instance().centrePane(); };
    std::vector<std::wstring> opened;
    std::vector<ScriptedApplication::Step> steps = {[&] {
        if (ScriptedApplication::currentState() != L"StandardDesktop" || !CentrePage() ||
            !StartUpMessagesPutAway())
            return false;
        ScriptedApplication::post(L"Setup");
        return true;
    }};
    // Each key adds two steps, one that opens the page from the menu and one that takes its
    // picture and goes back. Fifteen keys give thirty steps, and the number of pages opened is
    // checked at the end. `key` is captured by value because the loop variable changes before the
    // steps run.
    for (const wchar_t* key :
         {L"ContactInfo", L"About", L"Languages", L"Security", L"FileLoc", L"LECSettings-zodi",
          L"Cfr11Settings", L"MotionSettings", L"LoadsSettings", L"TestsSettings", L"InputLineSettings",
          L"PrintoutsSettings", L"DesktopButton", L"DisplayFormatsSettings", L"Sounds"}) {
        steps.push_back([&, key] {
            // The next page is asked for only when the menu is back and has its buttons, so each
            // page is really opened from the menu.
            const auto menu = shown().dynamicCast<QuorbitFormSettings>();
            if (!menu || menu->children().empty())
                return false;
            ScriptedApplication::post(key);
            return true;
        });
        steps.push_back([&, key] {
            // A catalogue without records shows a page without rows.
            const auto page = shown();
            // The menu is a centre page as well, so it must be ruled out, and a settings page id
            // must be set. Otherwise a picture of the menu or of the tests view could be kept
            // under the page's name.
            if (!page || page.dynamicCast<QuorbitFormSettings>() ||
                Coordinator::instance().settingsPageId().text().empty())
                return false;
            SavePicture(*page, "settings-page-" + Vantrel::Text::ToUtf8(key));
            opened.push_back(key);
            // Both events go into the queue together: "Done" leaves the page, and "Setup" then
            // brings up the menu that the next step waits for.
            ScriptedApplication::post(L"Done");
            ScriptedApplication::post(L"Setup");
            return true;
        });
    }
    steps.push_back([&] {
        if (!shown().dynamicCast<QuorbitFormSettings>())
            return false;
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    runSteps(atBuild, std::move(steps));
    EXPECT_EQ(opened.size(), 15u);
    expectNoExceptionLogged();
}

// The user element of the account in the deciphered settings file; empty when it is missing.
std::wstring SavedAccount(const std::wstring& file, const std::wstring& key) {
    // The key is searched between ">" and "<", so it must be the whole text of an element and
    // "User1" does not match "User10". From there the search goes back to the nearest <user> and
    // on to the next </user>; the closing tag is not part of the result.
    const std::size_t at = file.find(L">" + key + L"<");
    if (at == std::wstring::npos)
        return {};
    const std::size_t start = file.rfind(L"<user>", at);
    const std::size_t end = file.find(L"</user>", at);
    if (start == std::wstring::npos || end == std::wstring::npos)
        return {};
    return file.substr(start, end - start);
}

// Logs in as the factory, takes one right from the distributor, visits the translation editor and
// the help, and closes. What was changed is then checked twice, in the accounts while the program
// runs and in the files it wrote at exit.
TEST_F(MainProgramSetupTest,
       TheFactoryTurnsARightOffOnTheUsersPageAndOpensTheTranslationEditorAndTheHelp) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::size_t menuButtons = 0;
    bool translationShown = false;
    bool helpShown = false;
    bool reached = false;
    const auto atBuild = [] {
        PrepareAccountsForFactoryLogin();
        QuorbitSoundManager::instance()
            .record(ZendalDataGuid(L"SoundButtonPress"))
            ->setFieldText(L"SoundEnabled", L"No");
    };
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    const auto shown = [] { return Coordinator::instance().centrePane(); };
    const auto state = [] { return ScriptedApplication::currentState(); };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (state() != L"StandardDesktop" || !ShownDesktop(application) || !StartUpMessagesPutAway())
                return false;
            EXPECT_EQ(ZendalSecurityManager::instance().currentUser()->recordKey(),
                      ZendalDataGuid(L"UserFactory"));
            post(L"Setup");
            return true;
        },
        [&] {
            const auto menu = shown().dynamicCast<QuorbitFormSettings>();
            if (!menu || menu->children().empty())
                return false;
            menuButtons = menu->children().size();
            post(L"Security");
            return true;
        },
        [&] {
            const auto page = shown().dynamicCast<QuorbitFormSecurity>();
            if (!page || page->children().empty())
                return false;
            EXPECT_FALSE(page->rightsList().get()) << "the factory's own rights are not shown";
            // The distributor, fourth in the factory's list.
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"SelUser"), 300, L"0", L"3", {}, {}, {});
            return true;
        },
        [&] {
            // The list's event is handled later than it is posted, so the step waits until the
            // page shows the distributor. Clicking earlier would change the rights of another
            // account.
            const auto page = shown().dynamicCast<QuorbitFormSecurity>();
            if (!page || !page->shownUser() ||
                page->shownUser()->recordKey() != ZendalDataGuid(L"UserDistributor"))
                return false;
            // The row is found by the id of the right, so the test does not depend on the order of
            // the list.
            AccessList& rights = AccessList::shared();
            for (int row = 0; row < rights.rowCount(); ++row)
                if (rights.rights()[static_cast<std::size_t>(row)] == ZendalDataGuid(L"MotionSettings"))
                    rights.cellClicked(2, row, 0);
            post(L"Done");
            return true;
        },
        [&] {
            if (!Coordinator::instance().settingsPageId().text().empty())
                return false;
            // The right was taken from the distributor, and User1 must have lost it too. This is
            // seen in the accounts at once, before anything is saved.
            EXPECT_FALSE(ZendalSecurityManager::instance().findUser(L"User1")->holdsField(L"MotionSettings"));
            // With the factory logged in, the same keys first open the translation desktop and
            // then, pressed again, lead back to the standard desktop.
            ScriptedApplication::pressKey(SDLK_F4, KMOD_LCTRL);
            return true;
        },
        [&] {
            if (state() != L"TranslationDesktop")
                return false;
            translationShown = dynamic_cast<QuorbitFormTranslation*>(application->shownPage()) != nullptr;
            ScriptedApplication::pressKey(SDLK_F4, KMOD_LCTRL);
            return true;
        },
        [&] {
            if (state() != L"StandardDesktop")
                return false;
            SDL_SetModState(KMOD_NONE);
            // The topic is set before the help is opened, because the page takes over the topic
            // that is current when it is painted.
            ZendalHelpManager::instance().setCurrentHelpId(L"HelpIdMeasurePoint");
            post(L"ContextHelp");
            return true;
        },
        [&] {
            auto* const help = dynamic_cast<QuorbitFormHelp*>(application->shownPage());
            if (state() != L"ContextHelp" || !help)
                return false;
            // The page takes the manager's topic when it is painted.
            if (help->currentTopic() != ZendalDataGuid(L"HelpIdMeasurePoint"))
                return false;
            helpShown = help->rowCount() > 0;
            post(L"Done");
            return true;
        },
        [&] {
            if (state() != L"StandardDesktop")
                return false;
            reached = true;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens(atBuild, steps, OperatorScript::kNoTest, &script, &application);
    // The German phrase file beside the program, which leaving the editor writes: put back afterwards.
    const std::filesystem::path german =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lang" / "de.xml";
    // The file lies beside the test program and outlasts the run, so whether it existed and what
    // it held is noted before the program can write it.
    const bool hadGerman = std::filesystem::exists(german);
    const std::string germanBefore = hadGerman ? ReadFile(german.string()) : std::string();

    runProgram();
    // Noted before the file is put back or removed, because afterwards its presence would say
    // nothing about the run.
    const bool germanWritten = std::filesystem::exists(german);
    // Put back ahead of the fatal checks, so that a failing test does not leave a changed phrase
    // file for the next program start. A file that was not there before is removed again.
    if (hadGerman)
        std::ofstream(german, std::ios::binary | std::ios::trunc) << germanBefore;
    else
        std::filesystem::remove(german);
    ASSERT_TRUE(application);
    EXPECT_TRUE(reached) << application->stepsDone() << " steps done";
    EXPECT_EQ(menuButtons, 15u);
    EXPECT_TRUE(translationShown);
    EXPECT_TRUE(helpShown);
    // Leaving the editor saved the German phrases into the data folder and beside the program, where the
    // next start reads them.
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Text/de.xml"));
    EXPECT_TRUE(germanWritten);
    const std::string log = ReadFile(dataDir() + "/mainlog.txt");
    // The log is UTF-16LE, so the searched text is turned into the same bytes.
    EXPECT_EQ(log.find(Vantrel::Text::ToUtf16LeBytes(L"The phrase file could not be written")),
              std::string::npos);

    // The right reached the settings file at exit: gone below the distributor, denied for it.
    std::string bytes = ReadFile(dataDir() + "/Settings/SettingsQ6Plus.xml");
    // The settings file is enciphered as a whole. It is deciphered in place, and only then can its
    // bytes be read as UTF-16LE text.
    XteaDecipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
    const std::wstring file = Vantrel::Text::FromUtf16LeBytes(bytes);
    const std::wstring distributor = SavedAccount(file, L"UserDistributor");
    const std::wstring administrator = SavedAccount(file, L"UserAdministrator");
    // Both elements must have been found: a search in an empty text finds nothing, and the check
    // that the administrator lacks the right would then pass without an account.
    ASSERT_FALSE(distributor.empty());
    ASSERT_FALSE(administrator.empty());
    // The distributor's element still names the right, as denied, while the administrator's no
    // longer has it. The check for LoadsSettings shows that only this one right went and not the
    // whole list.
    EXPECT_NE(distributor.find(L"MotionSettings"), std::wstring::npos);
    EXPECT_EQ(administrator.find(L"MotionSettings"), std::wstring::npos);
    EXPECT_NE(administrator.find(L"LoadsSettings"), std::wstring::npos);
    // The word is written out as UTF-16LE: nine letters with eight zero bytes between them make 17
    // bytes. The length has to be given, since the search would otherwise stop at the first zero
    // byte and look for a single letter.
    EXPECT_EQ(log.find("E\0X\0C\0E\0P\0T\0I\0O\0N", 0, 17), std::string::npos);
}

namespace {

constexpr const char* kSystemPassword = "Pam-Test-31";

// One try on the login page: the user button, the password typed on the keyboard, "Done".
struct LoginAttempt {
    const char* what;
    const wchar_t* user;
    // Widened character by character for the comparison with the editor's text, so it must stay
    // plain ASCII.
    const char* typed;
    bool acceptedByOwnPassword; // OsLogin 0
    bool acceptedBySystemLogin; // OsLogin 1 and above
};

// User1 is the throw-away system account by its display name and has an own password besides; the
// administrator's own password is empty; the distributor is a service account.
constexpr LoginAttempt kLoginAttempts[] = {
    {"the system password in other letter case", L"User1", "pam-test-31", false, false},
    {"an empty password", L"User1", "", false, false},
    {"the own password", L"User1", "Own-Pw-5", true, false},
    {"the system password", L"User1", kSystemPassword, false, true},
    {"an empty own password typed empty", L"UserAdministrator", "", true, false},
    {"a service account's own password", L"UserDistributor", "Service-4711", true, true},
    {"a service account with the system password", L"UserDistributor", kSystemPassword, false, false},
};

// Chooses the column of the table that applies. With the option at 0 three of the seven tries are
// accepted: the own password, the empty own password and the service account's. From 1 on there
// are two: the system password and, again, the service account's.
bool AcceptedUnder(const LoginAttempt& attempt, int osLogin) {
    return osLogin < 1 ? attempt.acceptedByOwnPassword : attempt.acceptedBySystemLogin;
}

} // namespace

// Each try either keeps the login page with "WrongPassword" or opens the desktop, from which "Logout"
// comes back to the page for the next.
TEST_P(MainProgramOsLoginTest, TheLoginPageChecksByTheOptionsAccountCheck) {
    const int osLogin = GetParam();
    if (!ThrowAwayAccount::canMake())
        GTEST_SKIP() << "making a local account needs root";
    // The process id in the name keeps test processes that run at the same time from making the
    // same account. Under every option value the account is made first, so the table of tries
    // stays the same.
    const ThrowAwayAccount account("vntlogin" + std::to_string(::getpid()), kSystemPassword);
    if (!account.made())
        GTEST_SKIP() << "useradd or chpasswd is not available";
    writeDataFile("Settings/Vantrel.ini", "[Options]\r\nOsLogin=" + std::to_string(osLogin) + "\r\n");

    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const std::wstring accountName(account.name().begin(), account.name().end());
    // Taking the throw-away account's name as its display name is what ties User1 to the system
    // account. The distributor's automatic login is switched off, since it would skip the login
    // page.
    const auto atBuild = [accountName] {
        ZendalSecurityManager& users = ZendalSecurityManager::instance();
        users.findUser(ZendalDataGuid(L"UserDistributor"))->setFieldText(ZendalDataGuid(L"AutoLogin"), L"No");
        const auto user1 = users.findUser(ZendalDataGuid(L"User1"));
        user1->setFieldText(ZendalDataGuid(L"UserDisplayName"), accountName);
        EXPECT_TRUE(user1->setPasswordFromTyped(L"Own-Pw-5"));
        EXPECT_TRUE(users.findUser(ZendalDataGuid(L"UserDistributor"))->setPasswordFromTyped(L"Service-4711"));
    };
    const auto state = [] { return ScriptedApplication::currentState(); };
    // Holds a reference to the pointer, not a copy, because the window does not exist yet when the
    // steps are built.
    const auto loginPage = [&application] { return dynamic_cast<FormStartupLogin*>(application->shownPage()); };
    std::size_t accepted = 0;
    std::vector<ScriptedApplication::Step> steps;
    // Each try becomes three steps: type, send, and judge the outcome. The tries build on one
    // another, because an accepted one has to log out before the next can find the login page.
    for (const LoginAttempt& attempt : kLoginAttempts) {
        const std::wstring typed(attempt.typed, attempt.typed + std::strlen(attempt.typed));
        steps.push_back([=] {
            if (state() != L"StartupLogin" || !loginPage())
                return false;
            ScriptedApplication::post(attempt.user);
            ScriptedApplication::typeText(attempt.typed);
            return true;
        });
        // The window takes a typed character a turn of the main loop.
        steps.push_back([=] {
            // "Done" waits until the editor holds exactly the typed text. For an empty password
            // this means that the editor must be empty, so characters left from an earlier try
            // would hold the script here.
            const FormStartupLogin* page = loginPage();
            if (!page || page->passwordEditor()->text() != typed)
                return false;
            ScriptedApplication::post(L"Done");
            return true;
        });
        if (!AcceptedUnder(attempt, osLogin)) {
            // A refusal leaves the page as it is, so there is no change to wait for. The step
            // looks once and goes on, whatever it finds.
            steps.push_back([=] {
                EXPECT_EQ(state(), L"StartupLogin") << attempt.what;
                EXPECT_FALSE(LoginGate::isAuthenticated()) << attempt.what;
                if (FormStartupLogin* page = loginPage()) {
                    EXPECT_EQ(page->messageKey()->toWideString(), L"WrongPassword") << attempt.what;
                }
                return true;
            });
            continue;
        }
        steps.push_back([=, &accepted, &application] {
            // Until the desktop shows, the step looks for the message of a refusal. With neither
            // there it waits; with the message it reports the try and closes the window, so that
            // the program ends instead of waiting for a desktop that will not come.
            if (state() != L"StandardDesktop") {
                const FormStartupLogin* page = loginPage();
                if (!page || page->messageKey()->toWideString() != L"WrongPassword")
                    return false;
                ADD_FAILURE() << attempt.what << " was refused";
                TarvishProduct::instance().osMain()->closeMainWindow();
                return true;
            }
            // The desktop's messages of the start-up would stay over the login page.
            if (!StartUpMessagesPutAway())
                return false;
            EXPECT_TRUE(ShownDesktop(application)) << attempt.what;
            EXPECT_TRUE(LoginGate::isAuthenticated()) << attempt.what;
            EXPECT_EQ(ZendalSecurityManager::instance().currentUser()->recordKey().text(), attempt.user);
            ++accepted;
            // Logging out leads back to the login page, where the first step of the next try
            // begins.
            ScriptedApplication::post(L"Logout");
            return true;
        });
    }
    steps.push_back([] {
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    installScreens(atBuild, steps, OperatorScript::kNoTest, &script, &application);

    runProgram();
    ASSERT_TRUE(application);
    EXPECT_TRUE(application->finished()) << "stalled after step " << application->stepsDone();
    // The expected number comes from the same table as the steps, 3 for option 0 and 2 for the
    // others. It shows that every try meant to succeed really reached the desktop.
    std::size_t expectedAccepted = 0;
    for (const LoginAttempt& attempt : kLoginAttempts)
        expectedAccepted += AcceptedUnder(attempt, osLogin) ? 1 : 0;
    EXPECT_EQ(accepted, expectedAccepted);
}

// The values 1, 2 and 3 share one column of the table, so the same tries must come out alike under
// all three.
INSTANTIATE_TEST_SUITE_P(OsLogin, MainProgramOsLoginTest, testing::Values(0, 1, 2, 3));

// The fixture test asks for a lot number before its pull: the one-field popup opens over the desktop,
// the typed text and Enter answer it, and the run goes on to the target.
TEST_F(MainProgramPromptTest, AnAskStepsOneFieldPopupTakesTheTypedAnswerAndTheRunGoesOn) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::wstring shownPrompt;
    bool answered = false;
    const auto promptPopup = [] { return NewestPopupForm<FormPromptOneField>(); };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            // The popup is opened by the running test, not by the script, so this step waits for
            // it. The operator script beside these steps has started the run.
            FormPromptOneField* popup = promptPopup();
            if (!popup)
                return false;
            shownPrompt = popup->promptText();
            EXPECT_TRUE(gKvTestPtr && gKvTestPtr->isRunning());
            ScriptedApplication::typeText("LOT-42");
            return true;
        },
        [&] {
            FormPromptOneField* popup = promptPopup();
            // Enter is pressed only once all the typed characters have arrived; otherwise a
            // shortened answer would be accepted.
            if (!popup || popup->editor()->text() != L"LOT-42")
                return false;
            ScriptedApplication::pressKey(SDLK_RETURN, KMOD_NONE);
            return true;
        },
        [&] {
            // The answer's presence is tested before its value is read. The wait ends with any
            // non-empty value, and the comparison below then decides, so a wrong text gives a
            // clear failure instead of a stall.
            if (promptPopup() || !AnswerFields::contains(L"LotNo") || AnswerFields::valueOf(L"LotNo").empty())
                return false;
            answered = AnswerFields::valueOf(L"LotNo") == L"LOT-42";
            return true;
        },
    };
    // The additional step is put into the fixture test. The name in CoefFieldName is the key under
    // which the answer is found above, so the two must agree.
    installScreens({}, steps, 0, &script, &application,
                   {{L"KvAskStep",
                     {{L"CoefFieldName", L"LotNo"},
                      {L"CoefPrompt", L"Lot number?"},
                      {L"CoefAskType", L"AskIsAlphanumeric"}}}});

    runProgram();

    ASSERT_TRUE(application);
    EXPECT_TRUE(application->finished()) << application->stepsDone() << " steps done";
    EXPECT_EQ(shownPrompt, L"Lot number?");
    EXPECT_TRUE(answered) << "the ask step's field holds the typed text";
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->m_started);
    expectRelayedPull("the pull after the answer");
    const KvRunPtr run = loadRun(kFixture, {}, 1);
    ASSERT_TRUE(run);
    float farthest = 0;
    for (const StreamMessagePtr& sample : run->samples())
        farthest = std::max(farthest, sample->m_d);
    EXPECT_NEAR(farthest, kTarget, 0.05);
}

// The fixture test asks for its specimen before the pull. The first run's prompt is edited and
// cancelled: the run stops and the step keeps its dimensions. The second run's edits are accepted with
// a click on the accept button: the step holds every one of them, and the run goes on to the target.
TEST_F(MainProgramSamplePromptTest, AcceptWritesEveryEditIntoTheStepAndCancelNone) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    // The three lists belong together by index: the coefficient's key, the value the step starts
    // with, and the text typed for it. The stored values must match those given to the sample step
    // below.
    const std::vector<const wchar_t*> keys = {L"CoefShapeWidth", L"CoefShapeThickness",
                                              L"CoefShapeGaugeLength"};
    const std::vector<double> stored = {10, 2, 50};
    const std::vector<std::wstring> edits = {L"12.5", L"3.25", L"40"};
    const auto samplePopup = [] { return NewestPopupForm<FormPromptMultiField>(); };
    // Reads the dimensions from the test itself, not from the popup. Without a current test or
    // sample step the list is empty and so cannot equal the stored values. Numbers are compared
    // instead of texts, so a different way of writing them does not matter.
    const auto dimensions = [&keys] {
        std::vector<double> values;
        if (const KvTestStepPtr step = gKvTestPtr ? gKvTestPtr->findSampleStep() : KvTestStepPtr())
            for (const wchar_t* key : keys)
                values.push_back(std::wcstod(
                    step->findCoefficient(ZendalDataGuid(key))->valueHolder()->toWideString().c_str(),
                    nullptr));
        return values;
    };
    // The edits typed into the boxes, then a click in the middle of the cancel (0) or accept (1) button.
    const auto editAndPress = [&edits](FormPromptMultiField& popup, int button) {
        const auto& values = popup.fieldValues();
        EXPECT_EQ(values.size(), edits.size());
        popup.clearFocusInTree();
        // Bounded by both sizes, since the check on their number does not stop the step when it
        // fails.
        for (std::size_t i = 0; i < values.size() && i < edits.size(); ++i)
            values[i]->fromWideString(edits[i]);
        // The band holds two buttons, and the formula gives the middle of the left or right half.
        // In a popup 400 wide, button 0 is clicked at x = 100 and button 1 at x = 300. The height
        // is halfway between the top of the band and the lower edge of the popup.
        ClickAt(popup, popup.width() * (1 + 2 * button) / 4, (popup.bandTop() + popup.height()) / 2);
    };
    std::vector<double> afterCancel;
    std::vector<double> afterAccept;
    std::vector<std::wstring> shownValues;
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            FormPromptMultiField* popup = samplePopup();
            if (!popup)
                return false;
            // Noted before the edits are made, because they overwrite the same holders.
            for (const auto& value : popup->fieldValues())
                shownValues.push_back(value->toWideString());
            editAndPress(*popup, 0);
            return true;
        },
        [&] {
            // Cancelling stops the run. The dimensions are read only when the popup is gone and
            // the run has ended, so a late write into the step would still be seen.
            if (samplePopup() || !gKvTestPtr || gKvTestPtr->isRunning())
                return false;
            afterCancel = dimensions();
            return true;
        },
        [&] {
            FormPromptMultiField* popup = samplePopup();
            if (!popup)
                return false;
            editAndPress(*popup, 1);
            return true;
        },
        [&] {
            // The answer is handled a message after the popup went: wait for the run to move on.
            const KvTestStepPtr current = gKvTestPtr ? gKvTestPtr->currentStep() : KvTestStepPtr();
            // Having left the sample step is the sign that the accepted answer was worked through;
            // the closed popup alone is not enough.
            if (samplePopup() || !current || current->className() == L"KvSampleStep")
                return false;
            afterAccept = dimensions();
            return true;
        },
    };
    // Two runs are asked for: the first is ended by the cancelled prompt, the second goes on after
    // the accepted one. CoefPromptOnRun makes the step ask each time.
    installScreens({}, steps, 0, &script, &application,
                   {{L"KvSampleStep",
                     {{L"CoefMaterialShape", L"ShapeRectangle"},
                      {L"CoefPromptOnRun", L"Yes"},
                      {L"CoefShapeWidth", L"10"},
                      {L"CoefShapeThickness", L"2"},
                      {L"CoefShapeGaugeLength", L"50"}}}},
                   2);

    runProgram();

    ASSERT_TRUE(application);
    EXPECT_TRUE(application->finished()) << application->stepsDone() << " steps done";
    // Fatal because the loop below goes by the keys and reads the shown values at the same index.
    ASSERT_EQ(shownValues.size(), keys.size()) << "one box a prompted dimension";
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_DOUBLE_EQ(std::wcstod(shownValues[i].c_str(), nullptr), stored[i])
            << "the box starts with its value";
    EXPECT_EQ(afterCancel, stored) << "a cancelled prompt writes nothing";
    ASSERT_EQ(afterAccept.size(), edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i)
        EXPECT_DOUBLE_EQ(afterAccept[i], std::wcstod(edits[i].c_str(), nullptr))
            << Vantrel::Text::ToUtf8(keys[i]);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->m_started);
    expectRelayedPull("the pull after the accepted prompt");
}


// Compares the lower-left panel before and after one run. The first reading is taken by the
// function passed to RunFixtureOnceSteps, the second by the step added after those steps.
TEST_F(MainProgramResultsTest, RunTestShowsTheLowerLeftPanelWithNoRunsYetThenTheRunsResults) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::vector<std::wstring> beforeTheRun;
    std::vector<std::wstring> afterTheRun;
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([&] { beforeTheRun = ShownResults(); });
    steps.push_back([&] {
        afterTheRun = ShownResults();
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    // Before the run the panel holds a single line, the phrase that there are no runs yet, and no
    // result row.
    EXPECT_EQ(beforeTheRun, std::vector<std::wstring>{L"phrase:NoRunsYet"});
    ASSERT_EQ(afterTheRun.size(), 2u) << testing::PrintToString(afterTheRun);
    EXPECT_EQ(afterTheRun[0], L"Run date");
    // A result without a value shows as this placeholder, so the row counts as filled only if its
    // text is another one and is not empty.
    EXPECT_NE(afterTheRun[1], L"XX.XXX ") << "the run's own date";
    EXPECT_FALSE(afterTheRun[1].empty());
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    expectNoExceptionLogged();
}

// After a run, a result of the data step opens its definition view in the lower-left panel, which edits
// that result; its "DoneCoefDefinition" brings the results view back.
TEST_F(MainProgramDefinitionTest, AResultOfTheRunOpensItsDefinitionViewInTheLowerLeftPanel) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    std::wstring editedLabel;
    std::wstring updateEvent;
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([] {});
    const std::vector<ScriptedApplication::Step> definition = {
        [&] {
            // The results view's tap on a result sends the same event with the result's label.
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"),
                                                   LayoutCode::kEvent, L"Run date", L"", L"Run date", L"", L"");
            return true;
        },
        [&] {
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            if (!view)
                return false;
            // The edited result is read while its view is open, before "Done" ends the definition.
            // "(none)" stands for no edited result at all, which keeps that case apart from a
            // wrong label.
            editedLabel = gEditedCoefficient ? gEditedCoefficient->label() : L"(none)";
            updateEvent = view->updateEvent();
            post(L"DoneCoefDefinition");
            return true;
        },
        [&] {
            // Done ends the definition: the panel shows the results again.
            if (!LowerLeftPage<FormTestResultsView>())
                return false;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    // The definition steps run after the fixture run, because they need its result. The joined
    // list is kept, since its length is compared with the steps done.
    steps.insert(steps.end(), definition.begin(), definition.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(editedLabel, L"Run date");
    EXPECT_EQ(updateEvent, L"UpdateResultsView");
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
}

namespace {

// ---- The data view's column chooser in the big centre panel

TEST_F(MainProgramColumnsTest, TheChooserOpensInTheCentrePanelAndATappedRowChangesTheColumns) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    // Searches the desktop's windows on each call and gives null both when no desktop is shown and
    // when the chooser is closed. The steps use the null to tell that it has gone.
    const auto chooser = [&application]() -> PopupAvailableDataViewColumns* {
        J4VerticalDesktop* const desktop = ShownDesktop(application);
        return desktop ? FindWindow<PopupAvailableDataViewColumns>(*desktop) : nullptr;
    };
    std::size_t columnsBefore = 0;
    bool firstRowChecked = false;
    bool closed = false;
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            // The centre has to be in data-view mode before the test is opened, so that the big
            // centre panel that holds the chooser comes up with it.
            DesktopManager::instance().desktop()->setFieldText(L"BigCenterMode", L"DataView");
            MakeFixtureTest();
            EXPECT_TRUE(SaveCurrentTest(gKvTestPtr, L"Fixture.vnttestdef", true));
            // Released after saving, so that the current test seen in the next step is the one
            // that "RunTest" loaded from the file.
            gKvTestPtr.reset();
            TestManager::instance().refresh({});
            TestManager::instance().deselectAll();
            TestManager::instance().selectByName(kFixture);
            post(L"RunTest");
            return true;
        },
        [&] {
            J4VerticalDesktop* const desktop = ShownDesktop(application);
            if (!gKvTestPtr || gKvTestPtr->testName() != kFixture || !desktop ||
                !FindWindow<FormBigCenterPanel>(*desktop) || !StartUpMessagesPutAway())
                return false;
            EXPECT_FALSE(chooser());
            post(L"ShowAvailableDataViewColumns");
            return true;
        },
        [&] {
            PopupAvailableDataViewColumns* const shown = chooser();
            if (!shown || shown->rowCount() == 0)
                return false;
            const auto* panel = dynamic_cast<const FormBigCenterPanel*>(shown->parent());
            EXPECT_TRUE(panel) << "the chooser is the centre panel's";
            if (panel) {
                // The chooser lies against the right edge of the panel and is one higher than the
                // panel itself.
                EXPECT_EQ(shown->x(), panel->width() - FormBigCenterPanel::kChooserWidth);
                EXPECT_EQ(shown->height(), panel->height() + 1);
            }
            EXPECT_EQ(shown->width(), FormBigCenterPanel::kChooserWidth);
            // The number of columns and the first row's mark are noted before the tap, so the test
            // works whichever way the row starts out.
            columnsBefore = gKvTestPtr->dataViewColInfos().size();
            firstRowChecked = shown->shownRows().front().checked;
            // The first row, tapped as the operator would.
            ClickAt(*shown, shown->width() / 2, PopupAvailableDataViewColumns::kRowHeight / 2);
            return true;
        },
        [&] {
            PopupAvailableDataViewColumns* const shown = chooser();
            if (!shown || shown->shownRows().front().checked == firstRowChecked)
                return false;
            // A tap on a checked row takes its column away, and a tap on an unchecked one adds it.
            // Starting from 3 columns, the test expects 2 or 4.
            EXPECT_EQ(gKvTestPtr->dataViewColInfos().size(),
                      firstRowChecked ? columnsBefore - 1 : columnsBefore + 1);
            // The same event that opened the chooser closes it again.
            post(L"ShowAvailableDataViewColumns");
            return true;
        },
        [&] {
            if (chooser())
                return false;
            closed = true;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size()) << ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_TRUE(closed);
    expectNoExceptionLogged();
}

} // namespace

// ---- The test builder's new tests

TEST_F(MainProgramTemplatesTest, BreakTemplateMakesTheTemplateCurrentAndTestsStepsModeThenABlankTest) {
    // Goes into the test builder twice in one start: first through the break template, then, with
    // no test current, for a blank one. The comparison of both step lists shows that nothing of
    // the template stays behind.
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    const auto inTestBuilder = [] { return Coordinator::instance().mode().text() == Coordinator::kModeTestsSteps; };
    const auto stepClasses = [] {
        std::vector<std::wstring> classes;
        for (const KvTestStepPtr& step : gKvTestPtr->steps())
            classes.push_back(step->className());
        return classes;
    };
    bool templateSeen = false;
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            post(L"BreakTemplate");
            return true;
        },
        [&] {
            // Both the new test and the builder's mode are waited for, because either may come
            // first.
            if (!gKvTestPtr || !inTestBuilder())
                return false;
            templateSeen = true;
            EXPECT_EQ(gKvTestPtr->isTemplate(), 3);
            EXPECT_EQ(stepClasses(), (std::vector<std::wstring>{L"KvPreTestBreakTemplateStep",
                                                                L"KvGenericTestBreakTemplateStep", L"KvDataStep",
                                                                L"KvPostTestStep"}));
            EXPECT_EQ(gKvTestPtr->dataViewColInfos().size(), 3u);
            // The second step, the break step between the pre-test and data steps, must be the
            // selected one, not the first of the list.
            EXPECT_EQ(gKvTestPtr->getSelectedStep(), gKvTestPtr->steps()[1]);
            // Abandoned as the test editor abandons a test: released, then back to the tests view.
            gKvTestPtr.reset();
            post(L"Zodi-TestsView");
            return true;
        },
        [&] {
            // The way out is complete when the mode has changed and no test is current. Asking for
            // the builder earlier could find the template again instead of making a blank test.
            if (inTestBuilder() || gKvTestPtr)
                return false;
            post(L"TestsStepsMode");
            return true;
        },
        [&] {
            if (!gKvTestPtr || !inTestBuilder())
                return false;
            EXPECT_EQ(gKvTestPtr->isTemplate(), 0);
            EXPECT_EQ(stepClasses(),
                      (std::vector<std::wstring>{L"KvPreTestStep", L"KvDataStep", L"KvPostTestStep"}));
            // A blank test starts with its data-view columns still to be built, unlike the
            // template above, which came with three.
            EXPECT_TRUE(gKvTestPtr->dataViewColumnsNeedRebuild());
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size());
    EXPECT_TRUE(templateSeen);
    expectNoExceptionLogged();
}
