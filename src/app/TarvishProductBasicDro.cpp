#include "TarvishProductBasicDro.h"

#include "ApplicationManager.h"
#include "ApplicationMessagePoster.h"
#include "ApplicationRunWorkers.h"
#include "ApplicationWindowMaker.h"
#include "BaseException.h"
#include "BuildBuiltInPhrases.h"
#include "Cfr11SettingsManager.h"
#include "ColorCatalogSource.h"
#include "ColorManager.h"
#include "ColorManagerCatalogSource.h"
#include "ContactInfoManager.h"
#include "CurrentTestQueries.h"
#include "DataFolder.h"
#include "DefaultLayoutHost.h"
#include "DeflectionManager.h"
#include "DesktopManager.h"
#include "DisplayAreas.h"
#include "DisplayFormatManager.h"
#include "DisplayFormatManagerSource.h"
#include "ErrorCorrectionManager.h"
#include "HardwareManager.h"
#include "HardwareStandReadout.h"
#include "IniSettings.h"
#include "InputLineSettingsManager.h"
#include "JoystickSpeedMode.h"
#include "KvTest.h"
#include "LECSettingsManager.h"
#include "LayoutCodes.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "MainLog.h"
#include "MainWindowTitle.h"
#include "MotionManager.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OOP3d.h"
#include "OSMainAccess.h"
#include "PrintoutsManager.h"
#include "ProductSeams.h"
#include "ProfileTimer.h"
#include "QuorbitChannelManager.h"
#include "QuorbitDisplayModeManager.h"
#include "QuorbitFileManager.h"
#include "QuorbitSoundManager.h"
#include "QuorbitWarningMessageManager.h"
#include "RequestRedraw.h"
#include "SLECManager.h"
#include "SessionUserName.h"
#include "SharedMemoryLog.h"
#include "StandFormulaTokens.h"
#include "StandHardwareStartup.h"
#include "StandShellSettings.h"
#include "SystemOptionManager.h"
#include "TestDefinitionFile.h"
#include "TestsSettingsManager.h"
#include "UnfinishedSaves.h"
#include "UserInterfaceManager.h"
#include "VntConnect.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutWindow.h"
#include "ZendalLogManager.h"
#include "ZendalSecurityManager.h"
#include "ZendalSettingsManager.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iterator>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The phrase files read at start-up, in this order.
constexpr const wchar_t* kLanguageCodes[] = {L"en", L"de", L"fr",  L"sp", L"it", L"pt",
                                             L"ru", L"zh", L"zh2", L"pl", L"cs", L"sv"};
// The text styles made at start-up, largest first.
constexpr const wchar_t* kStartupTextFace = L"Segoe UI Semibold";
constexpr int kStartupTextSizes[] = {80, 72, 64, 56, 48, 40, 36, 32, 30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8};
const ZendalDataGuid kAppColorDesktop(L"AppColorDesktop");

std::wstring UserName() {
    return Vantrel::Text::FromUtf8(SessionUserName());
}

// The display shows the stored notation of its system of units, as the operator last set it on the display
// formats page, whatever a test had put in the current one when the file was saved. A display formats
// section without its notations or fields keeps what it loaded.
void ApplyStoredSystemOfUnits() {
    try {
        DisplayFormatManager::applySystemOfUnits();
    } catch (const BaseException& failure) {
        WriteMainLog(L"The display formats keep the loaded units: " +
                     Vantrel::Text::FromUtf8(failure.message()));
    }
}

// The section order of the settings file.
void RegisterSettingsCatalogues(ZendalSettingsManager& settings) {
    settings.append(&SystemOptionManager::instance());
    settings.append(&DesktopManager::instance());
    settings.append(&ErrorCorrectionManager::instance());
    settings.append(&ZendalSecurityManager::instance());
    settings.append(&QuorbitChannelManager::instance());
    settings.append(&QuorbitDisplayModeManager::instance());
    settings.append(&QuorbitSoundManager::instance());
    settings.append(&QuorbitWarningMessageManager::instance());
    settings.append(&ContactInfoManager::instance());
    settings.append(&ColorManager::instance());
    settings.append(&PrintoutsManager::instance());
    settings.append(&UserInterfaceManager::instance());
    settings.append(&QuorbitFileManager::instance());
    settings.append(&ApplicationManager::instance());
    settings.append(&DisplayFormatManager::instance());
    settings.append(&SLECManager::instance());
    settings.append(&TestsSettingsManager::instance());
    settings.append(&LoadsManager::instance());
    settings.append(&InputLineSettingsManager::instance());
    settings.append(&LECSettingsManager::instance());
    settings.append(&MotionManager::instance());
    settings.append(&Cfr11SettingsManager::instance());
    settings.append(&DeflectionManager::instance());
}

// The displays the desktop's window place is fitted to, the primary one first.
std::vector<DisplayArea> SdlDisplayAreas() {
    std::vector<DisplayArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(index, &bounds) == 0)
            areas.push_back(DisplayArea{bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return areas;
}

DesktopManager::RecordPtr Desktop() {
    return DesktopManager::instance().desktop();
}

// Follows the controller set-up: the joystick starts at the speed of [Options] LowSpeedAtStartup.
void ApplyStartupSpeedMode() {
    ApplyStartupJoystickSpeedMode();
}

} // namespace

bool TarvishProductBasicDro::titleBarHidden() const {
    return Desktop()->fieldEquals(L"ShowTitleBar", L"No");
}

bool TarvishProductBasicDro::shutdownOnExit() const {
    return Desktop()->fieldEquals(L"ShutdownOnExit", L"Yes");
}

void TarvishProductBasicDro::init(SmartCountedPtr<NimbralOSMain> osMain) {
    OSMainAccess::setCurrent(osMain);
    // The data framework reads the phrase and settings files through the main object.
    InstallDataServices();
    TarvishProduct::init(std::move(osMain));
    const ProfileTimer timer(L"Product Init: ");
    ZendalLogManager::instance().addNormalStatus(L"Product init started.");
    loadPhrases();
    // Without the delivered English texts many screens lack words: the log and, after the login, a notice
    // say why.
    m_phraseFileNotice = PhraseFileNotice(L"en");
    if (!m_phraseFileNotice.empty())
        WriteMainLog(m_phraseFileNotice);
    SharedMemoryLog::instance().write(L"User name: " + UserName() + L"\n");
    try {
        SetupIpcServer(VntConnectCallback);
    } catch (const std::exception&) {
        // The program runs on without the command server.
        WriteMainLog(L"EXCEPTION: SetupIpcServer");
    }
}

void TarvishProductBasicDro::loadPhrases() {
    BuildBuiltInPhrases();
    LoadTextDefinitions();
    for (const wchar_t* code : kLanguageCodes)
        LoadLanguageFiles(code);
}

void TarvishProductBasicDro::performFinalSettings(DeviceContext dc) {
    const ProfileTimer timer(L"performFinalSettings: ");
    // The OS layer keeps each font it makes: these are made before the first screen is drawn.
    for (const int size : kStartupTextSizes)
        static_cast<void>(osMain()->newTextStyle(kStartupTextFace, size, 0).operator->());
    QuorbitFileManager::instance().CreateDataSubfolders();
    SetDisplayAreasFunction(SdlDisplayAreas);
    DesktopManager::installLanguageWriter();
    QuorbitFileManager::installTestsFolderPath();
    StandShellSettings::install();
    ColorManagerCatalogSource::install();
    DisplayFormatManagerSource::install();
    InstallProductSeams();
    OOP3d::installGridWriter();
    // A save killed between its write and its rename left its temporary file: this program is the only
    // writer of the settings file, and the INI file is tidied under its lock.
    UnfinishedSaves::removeBesideSettings(kSettingsFileName);
    // The load settings take their default cell from the catalogue and check it against the stand.
    LoadCellCatalogue::install();
    HardwareManager::installBoardQuery();
    RegisterStandFormulaTokens();

    ZendalSettingsManager& settings = ZendalSettingsManager::instance();
    if (!m_settingsRegistered) {
        RegisterSettingsCatalogues(settings);
        m_settingsRegistered = true;
    }
    m_settingsLoaded = settings.load(kSettingsFileName);
    m_settingsFileMissing = settingsFileOpenFailed;
    ApplyStoredSystemOfUnits();
    // The stored files' folders are known once the settings are loaded; nothing has saved into them yet.
    UnfinishedSaves::removeInDataFolders(QuorbitFileManager::instance());

    // ---- the test engine: the current test answers the coefficients, the formulas and the lists
    CurrentTestQueries::installForProduct();
    ZendalLayoutListWindow::installTestRunningQuery(IsCurrentTestRunning);

    const DesktopManager::RecordPtr desktop = Desktop();
    ZendiTextManager::instance().setCurrentLanguage(desktop->fieldText(L"CurLanguage"));
    const double massResolution = ReadIniDouble(IniFileName, L"MassChannel", L"Resolution", L"1");
    QuorbitChannelManager::instance().channelAt(2)->setResolution(massResolution);
    HardwareManager::instance().setMassScale(
        static_cast<float>(ReadIniDouble(IniFileName, L"MassChannel", L"Resolution", L"1")));
    ToleranceReportColumnWidth() = ReadIniInt(IniFileName, L"ToleranceReport", L"ColumnWidth", L"100");

    SetMainWindowTitle(BuildMainWindowTitle());
    SetMainWindowIcon();
    osMain()->setPlacement(titleBarHidden(), desktop->atKey(L"DesktopLeft")->toInt(),
                           desktop->atKey(L"DesktopTop")->toInt(), desktop->atKey(L"DesktopWidth")->toInt(),
                           desktop->atKey(L"DesktopHeight")->toInt());

    const Window top = ApplicationWindowMaker::make(osMain()->clientWidth(), osMain()->clientHeight());
    top->setBackgroundColourSettings(ColorCatalogSource::current().atKey(kAppColorDesktop));
    top->build();
    setTopWindow(top);
    top->focusFirst();
    setDisplayDeviceContext(std::move(dc));

    postFirstScreen();

    DeflectionManager::instance().logStored();
    DeflectionManager::instance().applyToCurrentLoadCell();
    // ---- the stand hardware: chosen and started with the loaded channel settings, the controller
    // initialised and the channels not homed, before the main loop runs
    StartStandHardware();
    HardwareStandReadout::install();
    ApplyStartupSpeedMode();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    QuorbitFileManager::instance().RunAutomaticSettingsBackup();
    LoadCellTableSelect(LoadsManager::instance().currentLoadCell());
    if (DisplayFormatManager::isHeightModeButtonActive())
        DisplayFormatManager::setHeightModeButton();
    else if (DisplayFormatManager::isDistanceModeButtonActive())
        DisplayFormatManager::setDistanceModeButton();
    postMessage(ZendalDataGuid(L"RunTest"), LayoutCode::kEvent, {}, {}, {}, {}, L"Pause5");
    // Written back so that the key is always there.
    const int noiseFactor = ReadIniInt(IniFileName, L"PeaksValleys", L"noiseFactor", L"10");
    WriteIniString(IniFileName, L"PeaksValleys", L"noiseFactor", std::to_wstring(noiseFactor));
}

void TarvishProductBasicDro::postFirstScreen() {
    const auto post = [this](const wchar_t* id, const std::wstring& text1 = {}) {
        postMessage(ZendalDataGuid(id), LayoutCode::kEvent, text1, {}, {}, {}, {});
    };
    ZendalSecurityManager& security = ZendalSecurityManager::instance();
    if (!security.autoLogin() || osMain()->isShiftDown()) {
        post(L"StartupLogin");
        return;
    }
    if (security.currentUser()->isPasswordExpired()) {
        post(L"NewPasswordPrompt");
        return;
    }
    post(L"StandardDesktop");
    post(L"Home");
    postSettingsNoticeOnce();
    PostStartupZeroIfConfigured();
}

void TarvishProductBasicDro::postSettingsNoticeOnce() {
    if (!m_phraseFileNotice.empty()) {
        postMessage(ZendalDataGuid(L"PermanentError"), LayoutCode::kEvent, m_phraseFileNotice, {}, {}, {},
                    {});
        m_phraseFileNotice.clear();
    }
    if (m_settingsLoaded || m_settingsNoticeGiven)
        return;
    m_settingsNoticeGiven = true;
    postMessage(ZendalDataGuid(L"MeasuringFailed"), LayoutCode::kEvent,
                m_settingsFileMissing ? L"ErrS201_SettingsNotFound" : L"ErrS200_SettingsNotCompatible", {},
                {}, {}, {});
}

void TarvishProductBasicDro::done() {
    // The test builder's edits are dropped; a test of the main screen is saved over its file.
    SaveCurrentTestOnQuit();
    // ---- the stand hardware: no more samples come in
    StopStandHardware();
    // ---- the run workers: joined, so none writes after the program
    ApplicationRunWorkers::uninstallForProgram();
    if (m_settingsRegistered)
        ZendalSettingsManager::instance().save(kSettingsFileName);
    StopIpcServer();
    ZendalLogManager::instance().addNormalStatus(L"Product done finished.");
}

void PostStartupZeroIfConfigured() {
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    const auto zeroes = [&channels](std::int32_t index) {
        return !channels.channelAt(index)->fieldEquals(L"ChannelStartupZero", L"ChannelStartupZeroNone");
    };
    if (zeroes(0) || zeroes(1))
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"EstablishStartupZero"), LayoutCode::kEvent,
                                               {}, {}, {}, {}, {});
}

int& ToleranceReportColumnWidth() {
    static int width = 100;
    return width;
}
