// The product's application message queue and its start-up and shut-down operations.

#include "AppTestSupport.h"

#include "ApplicationManager.h"
#include "BaseException.h"
#include "Cfr11SettingsManager.h"
#include "ColorManager.h"
#include "ContactInfoManager.h"
#include "ControllerCommandSink.h"
#include "DefaultLayoutHost.h"
#include "DeflectionManager.h"
#include "DesktopManager.h"
#include "DisplayFormatManager.h"
#include "ErrorCorrectionManager.h"
#include "FrameworkStandReadout.h"
#include "HardwareCommandSink.h"
#include "HardwareManager.h"
#include "InputLineSettingsManager.h"
#include "JoystickSpeedMode.h"
#include "LECSettingsManager.h"
#include "Grob.h"
#include "LoadsManager.h"
#include "MotionManager.h"
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "NimbralOSXPPrinting.h"
#include "NimbralOSXPTextStyle.h"
#include "PrintoutsManager.h"
#include "QuorbitChannelManager.h"
#include "SLECManager.h"
#include "PrinterSpooler.h"
#include "QuorbitDisplayModeManager.h"
#include "QuorbitFileManager.h"
#include "QuorbitSoundManager.h"
#include "QuorbitWarningMessageManager.h"
#include "RunCurve.h"
#include "ShellAppSettings.h"
#include "SystemOptionManager.h"
#include "TestEngineAccess.h"
#include "TestsSettingsManager.h"
#include "UserInterfaceManager.h"
#include "ZendalSecurityManager.h"
#include "ZendalSettingsManager.h"
#include "IniSettings.h"
#include "DataFolder.h"
#include "ZendalOSServices.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A top window that logs the named events it gets, and may post one more while it handles one.
class QueueProbe : public ZendalLayoutWindow {
public:
    // Both arguments are kept as references, so the log and the product must outlive the probe. In
    // ProductQueueTest they do, because m_handled and m_product are declared before m_probe and
    // are therefore destroyed after it.
    QueueProbe(std::vector<std::wstring>& log, TarvishProduct& product)
        : ZendalLayoutWindow(0, 0, 10, 10, L"Probe"), m_log(log), m_product(product) {}

    // The id is logged before anything else happens, so the log gives the order in which handling
    // began. A matching id then posts "Posted" from inside the handler, while the product is still
    // working through its queue. "Posted" differs from the trigger "A", so the extra message
    // doesn't post another. The base handler still gets each event with its arguments unchanged.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        m_log.push_back(key.text());
        if (key.text() == m_postWhenHandling)
            m_product.postMessage(L"Posted", 300, {}, {}, {}, {}, {});
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }

    // Id of the message whose handling posts one more. A test sets it before it runs any turns.
    std::wstring m_postWhenHandling;

private:
    std::vector<std::wstring>& m_log;
    TarvishProduct& m_product;
};

// The main object of the start-up tests: real fonts and files, a fixed client area, and what it was
// asked to do.
class StartupOSMain : public PlainOSMain {
public:
    // The clock is real, so nothing in these tests may depend on a particular date or time.
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
        now->setToNow();
        return now;
    }
    // The client area differs on purpose from the placements used in the tests (1024 by 1024, 700
    // by 500). A top window of 640 by 480 can therefore have taken its size from here and not from
    // setPlacement.
    int clientWidth() const override { return 640; }
    int clientHeight() const override { return 480; }
    // The call is recorded and nothing is moved. A test can compare the whole list, so a second,
    // unexpected placement would show up as well as a wrong one.
    void setPlacement(bool titleBarHidden, int x, int y, int width, int height) override {
        m_placements.push_back({titleBarHidden, x, y, width, height});
    }
    void powerOff() override { ++m_powerOffs; }
    bool isShiftDown() const override { return m_shiftDown; }

    struct Placement {
        bool titleBarHidden;
        int x, y, width, height;
        // The defaulted comparison lets EXPECT_EQ compare whole vectors of placements, including
        // the title bar flag.
        bool operator==(const Placement&) const = default;
    };
    std::vector<Placement> m_placements;
    int m_powerOffs = 0;
    bool m_shiftDown = false;
};

// Drives the message queue by hand, one processMessages call per turn. No start-up runs here: the
// product just has the probe as its top window, and the probe's log tells what was delivered.
class ProductQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_probe = SmartCountedPtr<QueueProbe>(new QueueProbe(m_handled, m_product));
        m_product.setTopWindow(m_probe);
    }
    // The product lets go of the probe here, which leaves m_probe as the fixture's own reference.
    // The probe can then go before the log and the product it refers to.
    void TearDown() override { m_product.setTopWindow({}); }

    // The delay travels as the fifth text of the message; the other four texts stay empty. Without
    // a delay argument the message is posted with an empty fifth text.
    void post(const wchar_t* id, const wchar_t* delay = L"") {
        m_product.postMessage(id, 300, {}, {}, {}, {}, delay);
    }

    // Each message with the turn (from 1) on which it was handled.
    std::vector<std::pair<std::wstring, int>> runTurns(int turns) {
        // The log only grows, so the entries added between two sizes belong to the turn just run.
        // A turn that handles nothing adds no pair, and a waiting message shows as a jump in the
        // numbers: {A, 1} followed by {B, 7} means turns 2 to 6 delivered nothing.
        std::vector<std::pair<std::wstring, int>> when;
        for (int turn = 1; turn <= turns; ++turn) {
            const std::size_t before = m_handled.size();
            m_product.processMessages();
            for (std::size_t index = before; index < m_handled.size(); ++index)
                when.emplace_back(m_handled[index], turn);
        }
        return when;
    }

    SmartCountedPtr<StartupOSMain> m_osMain{new StartupOSMain};
    OSMainAccess::Scoped m_useMain{m_osMain};
    std::vector<std::wstring> m_handled;
    TarvishProductBasicDro m_product;
    SmartCountedPtr<QueueProbe> m_probe;
};

using Turns = std::vector<std::pair<std::wstring, int>>;

} // namespace

// A goes out on turn 1, and B then blocks the queue up to and including turn 6. C has no delay of
// its own but may not overtake B, so both come out on turn 7, in posting order. The eighth turn
// would reveal a message that was delivered twice.
TEST_F(ProductQueueTest, APause5MessageWaitsSixTurnsAtTheFrontAndHoldsUpTheMessagesBehindIt) {
    post(L"A");
    post(L"B", L"Pause5");
    post(L"C");
    EXPECT_EQ(runTurns(8), (Turns{{L"A", 1}, {L"B", 7}, {L"C", 7}}));
    EXPECT_TRUE(m_product.messages().empty());
}

// X is at the front from the start, so its pause costs turn 1 and it goes out on turn 2. Y follows
// in that same turn: once the message ahead is released, the rest of the queue drains without a
// further wait.
TEST_F(ProductQueueTest, APause1MessageIsHandledOnTheSecondTurn) {
    post(L"X", L"Pause1");
    post(L"Y");
    EXPECT_EQ(runTurns(3), (Turns{{L"X", 2}, {L"Y", 2}}));
}

// Handling A adds "Posted" behind B. B still belongs to turn 1, but the new message is left for
// turn 2. If a turn ran until the queue was empty, a handler that posts on each event could keep
// it from ending.
TEST_F(ProductQueueTest, AMessagePostedWhileTheQueueDrainsWaitsForTheNextTurn) {
    m_probe->m_postWhenHandling = L"A";
    post(L"A");
    post(L"B");
    EXPECT_EQ(runTurns(2), (Turns{{L"A", 1}, {L"B", 1}, {L"Posted", 2}}));
}

// The order in the queue decides. With the edit field message ahead of "Keyboard-Load" it is
// dropped, and the unrelated X between them stays.
TEST_F(ProductQueueTest, PruningDropsTheFirstEditFieldMessageOnlyWhenAKeypadRequestFollows) {
    const wchar_t* const editField = DefaultLayoutHost::kEditFieldMessageId;
    post(editField);
    post(L"X");
    post(L"Keyboard-Load");
    m_product.pruneKeypadMessages();
    EXPECT_EQ(runTurns(1), (Turns{{L"X", 1}, {L"Keyboard-Load", 1}}));

    // The queue is empty again after the turn above, so the size of 2 counts just these two
    // messages. Here the edit field message comes last, no keypad request follows it, and both are
    // kept.
    post(L"Keyboard-Load");
    post(editField);
    m_product.pruneKeypadMessages();
    EXPECT_EQ(m_product.messages().size(), 2u);
}

// A missing top window matters once there is a message to deliver. Turns may therefore run before
// a window is set as long as nothing has been posted.
TEST_F(ProductQueueTest, DrainingWithoutATopWindowThrowsButAnEmptyQueueDoesNot) {
    m_product.setTopWindow({});
    EXPECT_NO_THROW(m_product.processMessages());
    post(L"A");
    EXPECT_THROW(m_product.processMessages(), BaseException);
}

// Runs the real start-up against a temporary data folder. The settings manager and the desktop
// catalogue are the fixture's own, put in place through their seams. The product is declared last,
// so it is constructed after those seams are set and destroyed before they are undone.
class ProductStartupTest : public TempDataFolder {
protected:
    SmartCountedPtr<StartupOSMain> m_osMain{new StartupOSMain};
    OSMainAccess::Scoped m_useMain{m_osMain};
    ZendalSettingsManager m_settings;
    ZendalInstanceSeam<ZendalSettingsManager>::Scoped m_useSettings{&m_settings};
    DesktopManager m_desktop;
    ZendalInstanceSeam<DesktopManager>::Scoped m_useDesktop{&m_desktop};
    TarvishProductBasicDro m_product;
};

TEST_F(ProductStartupTest, FinalSettingsRegisterTheCataloguesInSectionOrderAndPlaceTheWindow) {
    m_product.init(m_osMain);
    EXPECT_EQ(OSMainAccess::current().get(), m_osMain.get());
    m_product.performFinalSettings({});
    // The elements are compared as addresses, so each catalogue must be the very object that
    // instance() returns, in this order. The desktop entry is the fixture's own m_desktop, which
    // shows that the start-up respects the seam. The same order decides how the sections follow
    // one another in the settings file.
    const std::vector<ZendalDataSerialized*> expected = {&SystemOptionManager::instance(),
                                                         &m_desktop,
                                                         &ErrorCorrectionManager::instance(),
                                                         &ZendalSecurityManager::instance(),
                                                         &QuorbitChannelManager::instance(),
                                                         &QuorbitDisplayModeManager::instance(),
                                                         &QuorbitSoundManager::instance(),
                                                         &QuorbitWarningMessageManager::instance(),
                                                         &ContactInfoManager::instance(),
                                                         &ColorManager::instance(),
                                                         &PrintoutsManager::instance(),
                                                         &UserInterfaceManager::instance(),
                                                         &QuorbitFileManager::instance(),
                                                         &ApplicationManager::instance(),
                                                         &DisplayFormatManager::instance(),
                                                         &SLECManager::instance(),
                                                         &TestsSettingsManager::instance(),
                                                         &LoadsManager::instance(),
                                                         &InputLineSettingsManager::instance(),
                                                         &LECSettingsManager::instance(),
                                                         &MotionManager::instance(),
                                                         &Cfr11SettingsManager::instance(),
                                                         &DeflectionManager::instance()};
    EXPECT_EQ(m_settings.elements(), expected);
    EXPECT_FALSE(m_product.settingsLoaded()) << "no settings file yet";
    EXPECT_EQ(RunCurveSources::current().noiseThreshold(), TestsSettingsManager::kUnidentifiedNoiseThreshold)
        << "the curve analysis takes the tests settings' noise band";
    // The desktop record's defaults: no title bar, so the whole work area.
    EXPECT_EQ(m_osMain->m_placements, (std::vector<StartupOSMain::Placement>{{true, 0, 0, 1024, 1024}}));
    const ZendalLayoutWindow::Window top = m_product.topWindow();
    // A fatal check, because the next lines dereference the pointer.
    ASSERT_TRUE(top);
    EXPECT_EQ(top->width(), 640);
    EXPECT_EQ(top->height(), 480);

    // Registered once, however often the final settings run.
    m_product.performFinalSettings({});
    // A second run that appended the catalogues again would give 46 elements instead of 23.
    EXPECT_EQ(m_settings.size(), static_cast<std::int32_t>(expected.size()));
}

TEST_F(ProductStartupTest, TheSettingsSavedAtExitPlaceTheWindowOnTheNextStart) {
    m_product.init(m_osMain);
    m_product.performFinalSettings({});
    // These values differ from the defaults, which gave a hidden title bar and the whole work
    // area. The flag is inverted on the way: ShowTitleBar "Yes" arrives at setPlacement as
    // titleBarHidden false.
    m_desktop.desktop()->setFieldText(L"ShowTitleBar", L"Yes");
    m_desktop.desktop()->setFieldText(L"DesktopLeft", L"5");
    m_desktop.desktop()->setFieldText(L"DesktopTop", L"6");
    m_desktop.desktop()->setFieldText(L"DesktopWidth", L"700");
    m_desktop.desktop()->setFieldText(L"DesktopHeight", L"500");
    // The exit writes the settings file, so the fields have to be changed before this call.
    m_product.done();
    ASSERT_TRUE(std::filesystem::exists(dataDir() + "/Settings/SettingsQ6Plus.xml"));

    // The second product shares m_desktop with the first, so values left in memory could pass for
    // loaded ones. Setting ShowTitleBar to "No" rules that out: the expected titleBarHidden of
    // false can come back only if the file is read and overwrites this value.
    m_desktop.desktop()->setFieldText(L"ShowTitleBar", L"No");
    // Drops the placement of the first start, so the list compared below holds just that of the
    // second.
    m_osMain->m_placements.clear();
    TarvishProductBasicDro next;
    next.init(m_osMain);
    next.performFinalSettings({});
    EXPECT_TRUE(next.settingsLoaded());
    EXPECT_EQ(m_osMain->m_placements, (std::vector<StartupOSMain::Placement>{{false, 5, 6, 700, 500}}));
}

// The sink records what is sent to the controller. The ini file must exist before the start-up,
// which picks the speed mode from it. The order counts too: the initialisation is the first
// command, and the speed command, with 30 as its first value, is the last.
TEST_F(ProductStartupTest, TheFinalSettingsEndWithTheJoystickSpeedOfLowSpeedAtStartup) {
    ControllerCommandSink sink;
    const ZendalInstanceSeam<ControllerCommandSink>::Scoped useSink(&sink);
    writeDataFile("Settings/Vantrel.ini", "[Options]\r\nLowSpeedAtStartup=1\r\n");
    m_product.init(m_osMain);
    m_product.performFinalSettings({});
    EXPECT_EQ(CurrentSpeedModeName().text(), L"LowSpeed");
    // Calling front or back on an empty list is undefined, hence the fatal check first.
    ASSERT_FALSE(sink.sent().empty());
    EXPECT_EQ(sink.sent().front().m_code, 1033) << "the controller is initialised first";
    EXPECT_EQ(sink.sent().back(), (ControllerCommandSink::SentCommand{1051, 30.0f, 0, 0}));
}

TEST_F(ProductStartupTest, PowersOffOnlyWhenShutdownOnExitIsExactlyYes) {
    m_product.init(m_osMain);
    // The comparison is exact, so a different case ("yes") or a trailing space ("Yes ") counts as
    // no. The counter isn't reset between the values; a zero after the loop covers all three.
    for (const wchar_t* value : {L"No", L"yes", L"Yes "}) {
        m_desktop.desktop()->setFieldText(L"ShutdownOnExit", value);
        m_product.powerOffIfConfigured();
    }
    EXPECT_EQ(m_osMain->m_powerOffs, 0);
    m_desktop.desktop()->setFieldText(L"ShutdownOnExit", L"Yes");
    m_product.powerOffIfConfigured();
    EXPECT_EQ(m_osMain->m_powerOffs, 1);
}

// The stand's start-up, in order, as the final settings run it.
class StartupStand : public Hardware {
public:
    explicit StartupStand(std::vector<std::wstring>& steps) : m_steps(steps) {}
    void start() override { m_steps.push_back(L"start"); }
    void applyChannelSettings() override { m_steps.push_back(L"apply"); }
    void setChannelInputType(std::int32_t channel, const ZendalDataGuid&) override {
        m_steps.push_back(L"input type " + std::to_wstring(channel));
    }
    // 12.5 has an exact binary form, so it can be compared without a rounding margin. The test
    // reads the same value back through the stand readout, which shows that the readout gets its
    // load from this stand.
    double rawLoad() override { return 12.5; }

private:
    std::vector<std::wstring>& m_steps;
};

class StartupEngine : public TestEngineAccess {
public:
    // Writes into the same step list as the stand. With one shared list the test can see how calls
    // to two separate objects interleave; separate lists would lose that order.
    explicit StartupEngine(std::vector<std::wstring>& steps) : m_steps(steps) {}
    void initialiseController() override { m_steps.push_back(L"initialise"); }

private:
    std::vector<std::wstring>& m_steps;
};

TEST_F(ProductStartupTest, FinalSettingsStartTheStandWithItsChannelsBeforeTheLoop) {
    // Declared first, since the stand and the engine keep references to it. Each seam below
    // follows the object it installs, so it is undone before that object is destroyed.
    std::vector<std::wstring> steps;
    HardwareManager hardware{SmartCountedPtr<Hardware>(new StartupStand(steps))};
    ZendalInstanceSeam<HardwareManager>::Scoped useHardware(&hardware);
    StartupEngine engine(steps);
    ZendalInstanceSeam<TestEngineAccess>::Scoped useEngine(&engine);
    QuorbitChannelManager channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped useChannels(&channels);
    // All four channels begin as homed, so whatever the start-up clears stands out.
    for (std::int32_t index = 0; index < 4; ++index)
        channels.at(index)->setFieldText(L"ChannelHomed", L"1");

    m_product.init(m_osMain);
    m_product.performFinalSettings({});
    // The settings are applied twice: right after the stand starts, and again once the input types
    // of channels 0 to 3 are set. The controller is initialised after both.
    EXPECT_EQ(steps, (std::vector<std::wstring>{L"start", L"apply", L"input type 0", L"input type 1",
                                                 L"input type 2", L"input type 3", L"apply", L"initialise"}));
    // The start-up clears the homed mark of channels 0, 1 and 2. The fourth channel gets its input
    // type like the others but keeps its mark.
    for (std::int32_t index = 0; index < 3; ++index)
        EXPECT_EQ(channels.at(index)->fieldText(L"ChannelHomed"), L"0") << index;
    EXPECT_EQ(channels.at(3)->fieldText(L"ChannelHomed"), L"1");
    // This test installs no sink of its own, so the current one is what the start-up left in
    // place: commands now go to the hardware.
    EXPECT_NE(dynamic_cast<HardwareCommandSink*>(&ControllerCommandSink::current()), nullptr);
    EXPECT_DOUBLE_EQ(FrameworkStandReadout::current().load(), 12.5);
}

namespace {

// A print service that knows one printer and keeps the name each job went to.
class RecordingSpooler : public PrinterSpooler {
public:
    // The default printer is "Office" and the test configures "Lab1", so a job that falls back to
    // the default can be told from one that follows the settings.
    std::vector<std::wstring> printerNames() override { return {L"Lab1", L"Office"}; }
    std::wstring defaultPrinter() override { return L"Office"; }
    bool paperSize(const std::wstring&, double&, double&) override { return false; }
    // Reports success without printing and leaves the error text as it was.
    bool submit(const std::wstring& printer, const std::string&, const std::wstring&, std::wstring&) override {
        m_printers.push_back(printer);
        return true;
    }
    std::vector<std::wstring> m_printers;
};

// What the stored printouts and colours say reaches the shell once the start-up has run: the printer job
// goes to the configured printer, and a new graphical object takes the catalogue's part colour.
TEST_F(ProductStartupTest, TheStartUpPointsTheShellAtTheStoredPrinterAndPartColour) {
    const NimbralOSColor partColour{12, 34, 56, 0, false};
    m_product.init(m_osMain);
    m_product.performFinalSettings({});
    // The values go in after the first start and are written out by done(). Both are then
    // overwritten in memory, with no printer and a default colour, so the second start can get
    // them from the file alone.
    PrintoutsManager::instance().printouts()->setFieldText(L"PrinterName", L"Lab1");
    ColorManager::instance().record(L"AppPartViewDefaultColor")->setColour(partColour);
    m_product.done();
    PrintoutsManager::instance().printouts()->setFieldText(L"PrinterName", ShellAppSettings::kNoPrinter);
    ColorManager::instance().record(L"AppPartViewDefaultColor")->setColour(NimbralOSColor{});

    TarvishProductBasicDro next;
    next.init(m_osMain);
    next.performFinalSettings({});
    ASSERT_TRUE(next.settingsLoaded());
    RecordingSpooler spooler;
    {
        // The job gets a pointer to the spooler, so the spooler is declared outside this block and
        // outlives it. The job is finished and destroyed before the list of printers is checked.
        NimbralOSXPPrinting job(&spooler, Vantrel::Text::FromUtf8(dataDir() + "/report.pdf"));
        ASSERT_TRUE(job.beginDocument());
        EXPECT_EQ(job.printerName(), L"Lab1");
        ASSERT_TRUE(job.beginPage());
        job.endPage();
        job.endDocument();
    }
    EXPECT_EQ(spooler.m_printers, std::vector<std::wstring>{L"Lab1"});
    // Created after the second start, because a new object takes its colour when it is made. The
    // three components differ from one another, so a swapped red and blue would fail too.
    const Vantrel::GraphicalObjects::Grob part;
    EXPECT_EQ((std::vector<int>{part.colour().m_red, part.colour().m_green, part.colour().m_blue}),
              (std::vector<int>{12, 34, 56}));

    // A printouts catalogue without its record or field is an error, never a silent default printer.
    PrintoutsManager::instance().printouts()->removeKey(L"PrinterName");
    EXPECT_THROW(ShellAppSettings::instance().printerName(), BaseException);
    PrintoutsManager::instance().clear();
    EXPECT_THROW(ShellAppSettings::instance().printerName(), BaseException);
    // Puts a record back under the catalogue's key, so that the catalogue isn't left empty for
    // whatever uses it after this test.
    PrintoutsManager::instance().addRecord(new PrintoutsSettings(ZendalDataGuid(PrintoutsManager::kRecordKey)));
}

} // namespace

namespace {

struct FirstScreenCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    // The raw content written to the settings file before the start.
    const char* settingsFile; // nullptr: none
    bool autoLogin;
    bool shiftDown;
    bool passwordExpired;
    bool secondChannelZeroes;
    // The expected queue in posting order, read before any turn has run.
    std::vector<std::wstring> queue; // "id" or "id|text 1", the last "RunTest|Pause5"
};

// The rows also fix which condition wins. With Shift held, automatic login is skipped although it
// is on, and the second channel's start-up zero isn't requested either. An expired password
// replaces the desktop by the prompt. The message about the settings file appears just in the rows
// that reach the desktop. "RunTest" with its pause closes each queue.
const FirstScreenCase kFirstScreenCases[] = {
    {"NoSettingsFile", nullptr, true, false, false, false,
     {L"StandardDesktop", L"Home", L"MeasuringFailed|ErrS201_SettingsNotFound", L"RunTest|Pause5"}},
    {"UnreadableSettingsFile", "not settings", true, false, false, false,
     {L"StandardDesktop", L"Home", L"MeasuringFailed|ErrS200_SettingsNotCompatible", L"RunTest|Pause5"}},
    {"NoAutomaticLogin", nullptr, false, false, false, false, {L"StartupLogin", L"RunTest|Pause5"}},
    {"ShiftHeld", nullptr, true, true, false, true, {L"StartupLogin", L"RunTest|Pause5"}},
    {"PasswordExpired", nullptr, true, false, true, false, {L"NewPasswordPrompt", L"RunTest|Pause5"}},
    {"StartupZeroOfTheSecondChannel", nullptr, true, false, false, true,
     {L"StandardDesktop", L"Home", L"MeasuringFailed|ErrS201_SettingsNotFound", L"EstablishStartupZero",
      L"RunTest|Pause5"}},
};

// Adds its own users and channels, so the accounts and the channel a case changes belong to that
// case. The seam for the product is needed because the zero request looks the product up instead
// of being handed it.
class FirstScreenTest : public ProductStartupTest, public ::testing::WithParamInterface<FirstScreenCase> {
protected:
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
    QuorbitChannelManager m_channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
    // The start-up zero is posted to the one product.
    ZendalInstanceSeam<TarvishProduct>::Scoped m_useProduct{&m_product};
};

} // namespace

TEST_P(FirstScreenTest, TheQueueOfTheFirstTurnDecidesWhatTheOperatorSees) {
    const FirstScreenCase& c = GetParam();
    if (c.settingsFile)
        writeDataFile("Settings/SettingsQ6Plus.xml", c.settingsFile);
    // Automatic login is switched off for each user first, so that User1 alone decides whether it
    // happens.
    for (std::int32_t index = 0; index < m_users.count(); ++index)
        m_users.at(index)->setFieldText(L"AutoLogin", L"No");
    const ZendalSecurityManager::UserPtr user = m_users.findUser(ZendalDataGuid(L"User1"));
    ASSERT_TRUE(user);
    user->setFieldText(L"AccountEnabled", L"Yes");
    user->setFieldText(L"AutoLogin", c.autoLogin ? L"Yes" : L"No");
    // The password is dated 10 * 24 * 3600 = 864000 seconds back, and the forced change is set to
    // 1. With both in place the start-up asks for a new password.
    if (c.passwordExpired) {
        constexpr std::int64_t kTenDays = 10 * 24 * 3600;
        user->setFieldText(L"DateEntered", FormatStoredTime(StoredTimeClock::current().now() - kTenDays));
        user->setFieldText(L"ForceNewPassword", L"1");
    }
    // Index 1 is the second channel, as channels count from 0.
    if (c.secondChannelZeroes)
        m_channels.channelAt(1)->setFieldText(L"ChannelStartupZero", L"ChannelStartupZeroOnce");
    m_osMain->m_shiftDown = c.shiftDown;
    m_product.init(m_osMain);
    m_product.performFinalSettings({});
    std::vector<std::wstring> queue;
    // The queue is read without processing it. text(0) is the first text of a message and text(4)
    // the fifth, which carries the delay. "RunTest" with the delay "Pause5" thus becomes
    // "RunTest|Pause5", and empty texts add nothing.
    for (const auto& message : m_product.messages()) {
        std::wstring entry = message->id().text();
        if (!message->text(0).empty())
            entry += L"|" + message->text(0);
        if (!message->text(4).empty())
            entry += L"|" + message->text(4);
        queue.push_back(entry);
    }
    EXPECT_EQ(queue, c.queue);
    EXPECT_EQ(m_product.topWindow()->name(), L"FormApplication");
    // An unreadable settings file is kept as it was at exit.
    m_product.done();
    // The content was not readable as settings, and the exit must not replace it with defaults.
    // The comparison is of the whole content.
    if (c.settingsFile) {
        EXPECT_EQ(readDataFile("Settings/SettingsQ6Plus.xml"), c.settingsFile);
    }
}

INSTANTIATE_TEST_SUITE_P(StartUps, FirstScreenTest, ::testing::ValuesIn(kFirstScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductStartupTest, TheSettingsFileOfTheFirstExitHoldsTheSectionsInRegistrationOrder) {
    // Used in another order before the start-up registers them.
    static_cast<void>(DeflectionManager::instance());
    static_cast<void>(LoadsManager::instance());
    m_product.init(m_osMain);
    m_product.performFinalSettings({});
    m_product.done();
    // Deciphered as the settings manager reads it.
    ZendalOSServices& services = ZendalOSServices::installed();
    const SmartCountedPtr<NimbralOSFileForReading> stored =
        services.newFileForReading(ToAppDataPath(TarvishProductBasicDro::kSettingsFileName), true, false);
    // The pointer is tested before it is dereferenced; the && keeps that order.
    ASSERT_TRUE(stored.get() && services.isOpen(*stored.get()));
    // Converted to UTF-8 so that the narrow section names below can be searched for directly.
    const std::string file = Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16(ReadFileAsUtf16(*stored.get(), 1 << 26)));
    ASSERT_FALSE(file.empty());
    const char* const sections[] = {
        "systemOptionManager", "desktopManager2", "errorCorrectionManager", "securityManager", "channelManager",
        "displayModeManager", "soundManager", "warningMessageManager", "contactInfoSettingsManager",
        "colorManager", "printoutsSettingsManager", "userInterfaceManager", "fileManager3", "applicationManager",
        "displayFormatSettingsManager", "slecManager", "testsSettingsManager", "loadsSettingsManager",
        "inputLineSettingsManager", "lecSettingsManager", "motionManager", "cfr11SettingsManager2",
        "DeflectionManager2"};
    // Each section must start further on than the one before. Starting from 0 also means that the
    // first section may not stand at the very beginning of the file.
    std::size_t last = 0;
    for (const std::string name : sections) {
        // The search leaves out the closing bracket, so a tag with attributes is found as well.
        const std::size_t at = file.find("<" + name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
}

TEST_F(ProductStartupTest, TheNoiseFactorIsWrittenBackSoTheKeyIsAlwaysThere) {
    // The first pair names its type, from which the type of the list is deduced; the second is
    // converted to it. Without a stored factor the start-up writes 10, and a stored -3 comes back
    // unchanged, negative as it is.
    for (const auto& [stored, written] : {std::pair<const char*, const wchar_t*>{nullptr, L"10"}, {"-3", L"-3"}}) {
        if (stored)
            writeDataFile("Settings/Vantrel.ini", std::string("[PeaksValleys]\r\nnoiseFactor=") + stored + "\r\n");
        TarvishProductBasicDro product;
        product.init(m_osMain);
        product.performFinalSettings({});
        // Read before done(), so the key must have been written by the start-up itself. "none"
        // would come back if it were absent.
        EXPECT_EQ(ReadIniString(IniFileName, L"PeaksValleys", L"noiseFactor", L"none"), written);
        product.done();
    }
}
