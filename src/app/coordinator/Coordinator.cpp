/*
 * Keeps the program's current mode, view, prompt sub mode and settings page, and turns command
 * events into changes of that state and of the centre pane and bottom toolbar. routeEvent picks a
 * handler by mode; the handlers change the state first and then call rebuildForMode, which has the
 * host make the matching parts and hands them to showParts. Follow-up work is posted to the
 * product's queue and comes back as a new event, so starting a test can run through several events
 * with questions in between. The open test is the shared gKvTestPtr, which closeCurrentTest drops
 * under the run lock.
 */
#include "Coordinator.h"

#include "AccessRights.h"
#include "ApplicationRunWorkers.h"
#include "ControllerPreparation.h"
#include "CoordinatorHost.h"
#include "CurrentLoadCellSource.h"
#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "DeflectionManager.h"
#include "DesktopManager.h"
#include "DisplayFormatManager.h"
#include "ExportManager.h"
#include "ExtensometerManager.h"
#include "FileDialogs.h"
#include "HardwareManager.h"
#include "JoystickSpeedMode.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "MotionManager.h"
#include "NamedMutex.h"
#include "QuorbitChannelManager.h"
#include "QuorbitFileManager.h"
#include "RequestRedraw.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <iterator>

namespace {

constexpr const wchar_t* kBigCenterMode = L"BigCenterMode";
constexpr const wchar_t* kTestsView = L"Zodi-TestsView";
constexpr const wchar_t* kLiveView = L"Zodi-LEView";
constexpr const wchar_t* kPromptSetup = L"Setup";
constexpr const wchar_t* kTestDefinitionExtension = L".vnttestdef";
// The tests list takes at most this many tests.
constexpr int kMaxTests = 100;
// The batch prompt's buffer holds 512 units with its closing zero.
constexpr std::size_t kBatchNameLimit = 511;

bool IsOneOf(const ZendalDataGuid& id, std::initializer_list<const wchar_t*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const wchar_t* key) { return id.text() == key; });
}

// The commands that leave the prompt mode and the setup mode for the normal screen's views.
bool IsViewCommand(const ZendalDataGuid& id) {
    return IsOneOf(id, {L"Home", L"DroView", L"VideoView", L"PartView", L"DataView", L"SPCView", L"BigResultsView"});
}

CoordinatorHost& Host() {
    return CoordinatorHost::current();
}

DesktopManager::RecordPtr Desktop() {
    return DesktopManager::instance().desktop();
}

// ---- The big centre panel's content: new "BigCenterMode" by current value and command

constexpr std::array<const wchar_t*, 4> kContentCommands = {L"Zodi-SigmaView", L"Zodi-GraphsView", L"DataView",
                                                             L"BothView"};

// One row for each current content. The position in `next` is the command's position in
// kContentCommands, so the two must be changed together.
struct ContentRow {
    const wchar_t* current;
    std::array<const wchar_t*, 4> next; // in the order of kContentCommands
};

// Choosing a part that is shown beside another one removes it again. From "Zodi-GraphsView" the
// command "Zodi-SigmaView" (column 0) gives "GraphAndSigmaView", and the same command from there
// gives "Zodi-GraphsView" back. A current value without a row stays as it is.
constexpr ContentRow kContentTable[] = {
    {L"Zodi-GraphsView", {L"GraphAndSigmaView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataView"}},
    {L"DataView", {L"DataAndSigmaView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataView"}},
    {L"GraphAndSigmaView",
     {L"Zodi-GraphsView", L"GraphAndSigmaView", L"DataAndSigmaView", L"GraphAndDataAndSigmaView"}},
    {L"DataAndSigmaView", {L"DataView", L"GraphAndSigmaView", L"DataAndSigmaView", L"GraphAndDataAndSigmaView"}},
    {L"GraphAndDataView", {L"GraphAndDataAndSigmaView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataView"}},
    {L"GraphAndDataAndSigmaView",
     {L"GraphAndDataView", L"Zodi-GraphsView", L"DataView", L"GraphAndDataAndSigmaView"}},
};

// ---- The settings pages: id and class, in the order of the settings menu's table

struct SettingsPage {
    const wchar_t* id;
    const wchar_t* pageClass;
};

// This table decides which ids are settings pages at all. A new page also needs a row in
// kLeaveRules, or "Done" and "Quit" would not leave it, and a way in: either kOpensOwnPage or its
// own branch in handleSetupEvent, as "NLEC" has.
constexpr SettingsPage kSettingsPages[] = {
    {L"About", L"QuorbitFormAbout"},
    {L"Languages", L"FormLanguages"},
    {L"Channels", L"QuorbitFormChannels"},
    {L"LoadsSettings", L"FormLoads"},
    {L"Dimensions", L"QuorbitFormDimensions"},
    {L"Hardware", L"FormHardware"},
    {L"DesktopButton", L"FormDesktopSettings"},
    {L"MotionSettings", L"FormMotionSettings"},
    {L"SquarenessSettings-zodi", L"FormSquareness"},
    {L"TestsSettings", L"FormTestsSettings"},
    {L"Cfr11Settings", L"FormCfr11Settings"},
    {L"InputLineSettings", L"FormInputLineSettings"},
    {L"ExportSettings-zodi", L"FormExport"},
    {L"DisplayFormatsSettings", L"FormDisplayFormatSettings"},
    {L"ApplicationSettings", L"FormApplicationSettings"},
    {L"FileLoc", L"QuorbitFormFile"},
    {L"LECSettings-zodi", L"FormLECSettings"},
    {L"ExtensometerCorrections", L"ExtensometerCorrectionsForm"},
    {L"NLEC", L"FormNLECCalSettings"},
    {L"ReadmeDiagnostics", L"QuorbitFormReadme"},
    {L"UserInterfaceSettings", L"FormUserInterfaceSettings"},
    {L"ColorsSettings", L"FormColor"},
    {L"PrintoutsSettings", L"FormPrintoutsSettings"},
    {L"Security", L"QuorbitFormSecurity"},
    {L"ContactInfo", L"FormContactInfo"},
    {L"Extensometers", L"FormExtensometer"},
    {L"ExtensometerNew", L"FormNewExtensometer"},
    {L"ExtensometerEdit", L"FormEditExtensometer"},
    {L"SystemOptions", L"FormSystemOption"},
    {L"Messages", L"QuorbitFormMessage"},
    {L"Sounds", L"QuorbitFormSound"},
    {L"SLEC", L"FormSLECSettings"},
    {L"ErrorCorrections", L"FormErrorCorrectionSettings"},
    {L"CellCalibrations", L"FormLoadCellCalibration"},
};

const wchar_t* SettingsPageClass(const std::wstring& id) {
    for (const SettingsPage& page : kSettingsPages)
        if (id == page.id)
            return page.pageClass;
    // Null tells isPageId that the id is no page, and makes rebuildForMode leave the screen as it
    // is.
    return nullptr;
}

// The menu and page buttons that open the page of their own id (the setup handler's rules in order; the
// commands between them are handled apart).
constexpr const wchar_t* kOpensOwnPage[] = {
    L"About", L"Languages", L"Channels", L"LoadsSettings", L"Dimensions", L"Hardware", L"DesktopButton",
    L"MotionSettings", L"SquarenessSettings-zodi", L"TestsSettings", L"Cfr11Settings", L"InputLineSettings",
    L"ExportSettings-zodi", L"DisplayFormatsSettings", L"FileLoc", L"LECSettings-zodi",
    L"ExtensometerCorrections", L"ReadmeDiagnostics", L"UserInterfaceSettings", L"ColorsSettings",
    L"PrintoutsSettings", L"Security", L"ContactInfo", L"Extensometers", L"SystemOptions", L"Messages",
    L"Sounds", L"SLEC", L"ErrorCorrections", L"CellCalibrations",
};

// ---- Leaving a settings page: its extra action and the page it returns to (empty: the menu)

enum class LeaveAction {
    None,
    // This action and those for the velocity and the extensometers run before the parent page is
    // built; the loads, the deflection and the exit are handled after it.
    ConfigureChannels,
    ClampLoads,
    ClampVelocity,
    CommitDeflection,
    // Stores the settings and then posts "Exit", once the menu has been shown again.
    SaveAndExit,
    AddExtensometer,
    StoreExtensometer,
    // Has no manager call of its own; its whole effect is the additional "Done" sent to the page.
    SendDone,
};

struct LeaveRule {
    const wchar_t* page;
    LeaveAction action;
    const wchar_t* parent;
};

constexpr const wchar_t* kMenu = L"";
constexpr const wchar_t* kErrorCorrections = L"ErrorCorrections";

constexpr LeaveRule kLeaveRules[] = {
    {L"About", LeaveAction::None, kMenu},
    {L"Languages", LeaveAction::None, kMenu},
    {L"Channels", LeaveAction::ConfigureChannels, kMenu},
    {L"LoadsSettings", LeaveAction::ClampLoads, kMenu},
    {L"Dimensions", LeaveAction::None, kMenu},
    {L"Hardware", LeaveAction::None, L"About"},
    {L"DesktopButton", LeaveAction::None, kMenu},
    {L"MotionSettings", LeaveAction::ClampVelocity, kMenu},
    {L"SquarenessSettings-zodi", LeaveAction::None, kErrorCorrections},
    {L"TestsSettings", LeaveAction::None, kMenu},
    {L"Cfr11Settings", LeaveAction::None, kMenu},
    {L"InputLineSettings", LeaveAction::None, kMenu},
    {L"ExportSettings-zodi", LeaveAction::None, kMenu},
    {L"DisplayFormatsSettings", LeaveAction::None, kMenu},
    {L"ApplicationSettings", LeaveAction::None, kMenu},
    {L"FileLoc", LeaveAction::None, kMenu},
    {L"LECSettings-zodi", LeaveAction::CommitDeflection, kMenu},
    {L"ExtensometerCorrections", LeaveAction::None, kMenu},
    {L"NLEC", LeaveAction::None, kErrorCorrections},
    {L"ReadmeDiagnostics", LeaveAction::None, kMenu},
    {L"UserInterfaceSettings", LeaveAction::None, kMenu},
    {L"ColorsSettings", LeaveAction::None, kMenu},
    {L"PrintoutsSettings", LeaveAction::None, kMenu},
    {L"Security", LeaveAction::None, kMenu},
    {L"ContactInfo", LeaveAction::None, kMenu},
    {L"SystemOptions", LeaveAction::SaveAndExit, kMenu},
    {L"Extensometers", LeaveAction::None, kMenu},
    {L"ExtensometerNew", LeaveAction::AddExtensometer, L"Extensometers"},
    {L"ExtensometerEdit", LeaveAction::StoreExtensometer, L"Extensometers"},
    {L"Messages", LeaveAction::None, kMenu},
    {L"Sounds", LeaveAction::None, kMenu},
    {L"SLEC", LeaveAction::None, kErrorCorrections},
    {L"ErrorCorrections", LeaveAction::None, kMenu},
    {L"CellCalibrations", LeaveAction::SendDone, kMenu},
};

// Lowers a numeric field to the limit when it is above it.
void ClampField(SettingsRecord& record, const wchar_t* key, double limit) {
    const SettingsFieldPtr field = record.atKey(key);
    // A value at or below the limit is not written at all. With a limit of 50, a field of 60
    // becomes 50 and a field of 40 is left alone.
    if (field->toDouble() > limit)
        field->setDouble(limit);
}

// The first record's pinch load at most 50; its MaxLoadAllowed as the catalogue reads it, at most 100.
void ClampLoadSettings() {
    LoadsManager& loads = LoadsManager::instance();
    const LoadsManager::RecordPtr record = loads.firstRecord("LoadsSettings");
    ClampField(*record, L"PinchLoad", 50.0);
    const SettingsFieldPtr maxLoad = record->atKey(L"MaxLoadAllowed");
    const std::optional<double> allowed = loads.maxLoadAllowed();
    // Unlike the pinch load, this field is written even when it is within the limit, because the
    // catalogue's reading replaces the stored text: 80 is stored as 80, and 250 as 100. Without a
    // reading the field keeps its value.
    if (allowed)
        maxLoad->setDouble(std::min(*allowed, 100.0));
}

// The current load-cell record's compensation, stored under the attached cell's serial number.
void StoreDeflectionOfAttachedLoadCell() {
    const CurrentLoadCellSource& loadCell = CurrentLoadCellSource::current();
    // The record and the serial number come from the same source, so the compensation is filed
    // under the cell it was entered for.
    const SmartCountedPtr<SettingsRecord> current = loadCell.requireCurrentRecord();
    DeflectionManager::instance().storeForLoadCell(
        CurrentLoadCellSource::serialNumberText(loadCell.serialNumber()),
        current->fieldEquals(L"EnabledFlagDeflection", L"Yes"), current->atKey(L"DeflectionDistance")->toDouble(),
        current->atKey(L"DeflectionForce")->toDouble());
}

// The first occurrence of `from` replaced by `to`, ignoring case; the text unchanged without one.
std::wstring ReplaceTextNoCase(const std::wstring& text, const std::wstring& from, const std::wstring& to) {
    const auto equalNoCase = [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); };
    const auto found = std::search(text.begin(), text.end(), from.begin(), from.end(), equalNoCase);
    // The test for an empty pattern matters because std::search finds an empty pattern at the very
    // beginning, which would put `to` in front of the text.
    if (found == text.end() || from.empty())
        return text;
    // The cut uses the length of `from`, since only the case can differ. In "A1.VNTRUNDATA" the
    // match for ".vntrundata" is at 2, so "A1" is kept and the 11 characters after it are
    // replaced.
    const auto at = static_cast<std::size_t>(std::distance(text.begin(), found));
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// Waits without limit; false when the mutex could not be made.
bool TakeRunLock(Vantrel::Platform::NamedMutex& lock) {
    if (!lock.isValid())
        return false;
    // A try that times out is simply repeated, so the calling thread blocks until the holder lets
    // go. After a true result the caller owns the lock and has to unlock it.
    while (!lock.lock(1000)) {
    }
    return true;
}

} // namespace

// ---- creation and queries

Coordinator& Coordinator::instance() {
    if (Coordinator* const fake = ZendalInstanceSeam<Coordinator>::override())
        return *fake;
    // Made on first use and never deleted, so no destructor runs while other static objects are
    // being torn down at the program's end.
    static Coordinator* const coordinator = new Coordinator();
    return *coordinator;
}

bool Coordinator::inProgrammingDialog() const {
    // The sub mode alone is not enough: chooseOutput also sets "OutputDataFile" and
    // "OutputDataSerial" for the prompt mode, where this must answer false.
    return inProgrammingMode() && IsOneOf(m_subMode, {L"OutputDataFile", L"OutputDataSerial", L"PrintTemplate",
                                                      L"UserMessageStep", L"PrgProperties", L"ImageArchive"});
}

bool Coordinator::isPageId(const std::wstring& id) {
    return SettingsPageClass(id) != nullptr;
}

// The event goes into the product's queue. sendToCentreArea, in contrast, calls the centre area's
// handler directly, so its effect is there when it returns.
void Coordinator::post(const wchar_t* id) const {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

void Coordinator::sendToCentreArea(const wchar_t* event) {
    m_centreArea->handleEvent(ZendalDataGuid(event), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

// ---- event entry

bool Coordinator::routeEvent(const ZendalDataGuid& event, const std::wstring& text) {
    // This is a reference to the current mode, which a handler may change. Every branch therefore
    // returns the handler's answer at once, so one event is not routed a second time under the new
    // mode.
    const std::wstring& mode = m_mode.text();
    if (mode.empty())
        return handleDominantModeEvent(event, text);
    // The mode-changing events are tried first; an event reaches the main commands only when they
    // refuse it. Before any mode is set, the main commands are not available.
    if (mode == kModeNormal)
        return handleDominantModeEvent(event, text) || handleMainCommand(event, text);
    if (mode == kModeSetup)
        return handleSetupEvent(event);
    if (mode == kModeTestsSteps)
        return handleTestStepsEvent(event);
    if (mode == kModeBigGraph)
        return handleBigGraphEvent(event);
    if (mode == kModeBigDataView)
        return handleBigDataViewEvent(event);
    if (mode == kModePrompt)
        return handlePromptModeEvent(event);
    if (mode == kModeProgramming)
        return handleMainCommand(event, text);
    // False tells the caller that the event was not used here, which is also the answer for a mode
    // without a branch above.
    return false;
}

// Looks the event up in one table, then among the centre content commands, then in a second table.
// The result says whether the id is known, not whether its action ran: a command held back by its
// view or by a missing test still counts as handled.
bool Coordinator::handleMainCommand(const ZendalDataGuid& event, const std::wstring& text) {
    enum class Need { kNothing, kTest };
    struct Row {
        const wchar_t* id;
        Need need;
        // The command does nothing while the view already is this one.
        const wchar_t* unlessView;
        void (*action)(Coordinator& self, const std::wstring& text);
    };
    // The actions are lambdas without captures, so they convert to plain function pointers and the
    // tables can be static. That is why the coordinator is passed in as a parameter.
    static const Row kBeforeContent[] = {
        {L"DroView", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.showReadoutView(); }},
        {L"PartView", Need::kNothing, L"PartView", [](Coordinator& c, const std::wstring&) { c.showView(L"PartView"); }},
        {L"DoneTestBuilder", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             // A cell editor may still be open on the test, so it is ended before the test is
             // released. Closing also sets the tests view that the rebuild then shows.
             Host().endCellEdit();
             c.closeCurrentTest();
             c.rebuildForMode();
         }},
        {kTestsView, Need::kNothing, kTestsView, [](Coordinator& c, const std::wstring&) { c.showTestsView(); }},
        {L"DoneCoefDefinition2", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             c.setView(ZendalDataGuid(kLiveView));
             c.rebuildForMode();
         }},
        {kLiveView, Need::kNothing, kLiveView, [](Coordinator& c, const std::wstring&) { c.showLiveView(); }},
        {L"Zodi-CoefDefinition", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             c.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
             c.rebuildForMode();
         }},
    };
    static const Row kAfterContent[] = {
        {L"RunTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             // The live view is requested only when a test was really opened; the toolbars are
             // refreshed in both cases.
             if (TestManager::instance().openSelectedTest()) {
                 c.post(kLiveView);
                 c.post(L"ClearTemporaryMarkers");
             }
             c.refreshDesktopParts(0);
         }},
        {L"Q5NewTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.newTest(false); }},
        {L"NewTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.newTest(true); }},
        {L"RenameTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.renameTest(); }},
        {L"ClearFiltering", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             TestManager::instance().clearFiltering();
             c.refreshDesktopParts(0);
         }},
        {L"OpenTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.openTest(false); }},
        {L"OpenTest2", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.openTest(true); }},
        {L"BrowseTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.browseTest(); }},
        {L"BrowseTemplates", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             TestManager::instance().toggleMarkMode();
             c.refreshDesktopParts(0);
         }},
        {L"BackToTests", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             // The same toggle as for "BrowseTemplates", so the result depends on the mode the
             // list is in when the command arrives.
             TestManager::instance().toggleMarkMode();
             c.refreshDesktopParts(0);
         }},
        {L"CopyTemplateFinal", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.enterTestBuilder(); }},
        {L"CopyTest", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) { c.copyTest(); }},
        {L"DeleteTests", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             TestManager::instance().deleteSelectedTests(true);
             c.refreshDesktopParts(0);
         }},
        {L"DeleteTests2", Need::kNothing, nullptr, [](Coordinator& c, const std::wstring&) {
             TestManager::instance().deleteSelectedTests(false);
             c.refreshDesktopParts(0);
         }},
        {L"SetHomeConfirmSet", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) {
             // Continues a start that homeCheckAndStart broke off to ask about the home position.
             // With the home set, the posted event runs that check again and it can pass.
             gKvTestPtr->setHome();
             c.post(L"HeightModeConfirmAccept");
         }},
        {L"StartTest", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) { c.startTest(); }},
        {L"StartTestAndPromptForBatch", Need::kTest, nullptr,
         [](Coordinator& c, const std::wstring&) { c.startTestAndPromptForBatch(); }},
        {L"PromptForEnterBatch", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) { c.askForBatch(); }},
        {L"StartTest2NewBatch", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) { c.start(true); }},
        {L"StartTest2", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) { c.start(false); }},
        {L"HeightModeConfirmAccept", Need::kTest, nullptr,
         [](Coordinator& c, const std::wstring&) { c.homeCheckAndStart(); }},
        {L"SetHome", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) {
             gKvTestPtr->setHome();
             c.refreshDesktopParts(0);
         }},
        {L"ReturnHome", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) {
             gKvTestPtr->returnHome();
             c.refreshDesktopParts(0);
         }},
        {L"StopTestByStep", Need::kTest, nullptr, [](Coordinator& c, const std::wstring&) {
             Host().stopTestByStep();
             c.refreshDesktopParts(0);
         }},
        {L"StopTest", Need::kTest, nullptr, [](Coordinator& c, const std::wstring& reason) { c.stopTest(reason); }},
        {L"SPCView", Need::kNothing, L"SPCView", [](Coordinator& c, const std::wstring&) { c.showView(L"SPCView"); }},
        {L"BigResultsView", Need::kNothing, L"BigResultsView", [](Coordinator& c, const std::wstring&) {
             Host().endCellEdit();
             c.rebuildForMode();
         }},
    };
    const auto run = [&](const Row& row) {
        if (row.unlessView && m_view.text() == row.unlessView)
            return;
        // The actions marked kTest use gKvTestPtr without checking it, so a new action that does
        // the same needs this mark as well.
        if (row.need == Need::kTest && !gKvTestPtr)
            return;
        row.action(*this, text);
    };
    for (const Row& row : kBeforeContent)
        if (event.text() == row.id) {
            run(row);
            return true;
        }
    if (handleCentreContentEvent(event, text))
        return true;
    for (const Row& row : kAfterContent)
        if (event.text() == row.id) {
            run(row);
            return true;
        }
    return false;
}

bool Coordinator::handleDominantModeEvent(const ZendalDataGuid& event, const std::wstring&) {
    // Without a centre area there is nothing to build in, and the rebuild would use a null window.
    // The event is refused instead.
    if (!m_centreArea)
        return false;
    const std::wstring& id = event.text();
    if (id == L"Home") {
        setMode(ZendalDataGuid(kModeNormal));
        // Closing the test also switches to the tests view, so it has to come before the rebuild,
        // which picks the parts by view.
        closeCurrentTest();
        post(L"ClearTemporaryMarkers");
        rebuildForMode();
        return true;
    }
    if (id == L"Setup") {
        if (modeIs(kModeSetup))
            return true;
        setMode(ZendalDataGuid(kModeSetup));
        rebuildForMode();
        refreshDesktopParts(0);
        return true;
    }
    if (IsOneOf(event, {L"LoadTemplate", L"DistanceTemplate", L"BreakTemplate", L"CycleTemplate",
                        L"SpringTemplateCompression", L"SpringTemplateTension"})) {
        // The test is built first because the builder's pages, made in enterTestBuilder, are there
        // to edit it.
        Host().buildTemplateTest(id);
        enterTestBuilder();
        return true;
    }
    if (id == kModeTestsSteps) {
        if (modeIs(kModeTestsSteps))
            return true;
        Host().buildTemplateTest(id);
        enterTestBuilder();
        return true;
    }
    if (id == kModeBigGraph) {
        if (!modeIs(kModeBigGraph))
            enterBigView(event, kModeBigGraph, L"Zodi-GraphsView");
        return true;
    }
    if (id == kModeBigDataView || id == L"BigSigmaMode") {
        // "BigSigmaMode" shares the big data mode but passes null, so the centre content stays as
        // chosen instead of changing to "DataView".
        if (!modeIs(kModeBigDataView))
            enterBigView(event, kModeBigDataView, id == kModeBigDataView ? L"DataView" : nullptr);
        return true;
    }
    if (id == L"ExDistanceCal") {
        enterPromptMode(L"ExDistanceCal");
        return true;
    }
    if (id == L"Send") {
        if (!modeIs(kModePrompt))
            enterPromptMode(L"Send");
        return true;
    }
    if (id == L"OutputDataExcel") {
        // In the prompt mode the command is swallowed, so a prompt that is already open keeps its
        // sub mode and its pending output.
        if (!modeIs(kModePrompt))
            chooseOutput(L"ExportExcel", L"OutputDataExcel");
        return true;
    }
    return handleOutputChoice(event);
}

// Shared by the commands that end in the step editor. The size event is posted after the rebuild,
// so it finds the new parts in place when the queue delivers it.
void Coordinator::enterTestBuilder() {
    setMode(ZendalDataGuid(kModeTestsSteps));
    rebuildForMode();
    post(L"sizeChangedEvent");
    refreshDesktopParts(0);
}

// `content` null keeps "BigCenterMode" as it is.
void Coordinator::enterBigView(const ZendalDataGuid& event, const wchar_t* mode, const wchar_t* content) {
    Host().endCellEdit();
    // The content must be saved before it is overwritten, because leaveBigView writes this value
    // back.
    m_savedBigCenterMode = Desktop()->fieldText(kBigCenterMode);
    if (content)
        Desktop()->setFieldText(kBigCenterMode, content);
    setMode(ZendalDataGuid(mode));
    rebuildForMode();
    post(L"sizeChangedEvent");
    if (event.text() == kModeBigGraph) {
        // The big graph opens with the newest row selected: with 5 rows that is index 4. With no
        // rows the selection is left alone.
        const int rows = Host().runRowCount();
        if (rows > 0)
            Host().selectRunRow(rows - 1);
    }
    refreshDesktopParts(0);
}

// Undoes enterBigView in the same order: the editor first, then the content, then the mode and the
// parts. The view is not touched, so the rebuild goes by the view that was set before.
void Coordinator::leaveBigView() {
    Host().endCellEdit();
    Desktop()->setFieldText(kBigCenterMode, m_savedBigCenterMode);
    setMode(ZendalDataGuid(kModeNormal));
    rebuildForMode();
    post(L"sizeChangedEvent");
    refreshDesktopParts(0);
}

void Coordinator::enterPromptMode(const wchar_t* subMode) {
    setMode(ZendalDataGuid(kModePrompt));
    // The sub mode has to be set before the rebuild, which uses it to choose the parts. For a sub
    // mode other than the two data outputs the present centre pane stays.
    m_subMode = ZendalDataGuid(subMode);
    rebuildForMode();
}

void Coordinator::chooseOutput(const wchar_t* output, const wchar_t* subMode) {
    // The output is remembered before the choice between the two ways. With prompting on,
    // leavePromptMode posts it once the user is done; otherwise it is posted at once.
    m_pendingOutputChoice = ZendalDataGuid(output);
    if (ExportManager::isExportAlwaysPrompt())
        enterPromptMode(subMode);
    else
        post(output);
}

bool Coordinator::handleOutputChoice(const ZendalDataGuid& event) {
    if (event.text() == L"OutputDataFile") {
        if (!modeIs(kModePrompt))
            chooseOutput(L"ExportCSV", L"OutputDataFile");
        return true;
    }
    if (event.text() == L"OutputDataSerial") {
        if (!modeIs(kModePrompt))
            chooseOutput(L"ExportAscii", L"OutputDataSerial");
        return true;
    }
    return false;
}

bool Coordinator::handleBigGraphEvent(const ZendalDataGuid& event) {
    // An event that carries the id of the current settings page is swallowed and changes nothing.
    if (event.text() == m_settingsPageId.text())
        return true;
    if (handleCentreContentEvent(event, {})) {
        // A content change made in the big graph view stays after leaving it.
        m_savedBigCenterMode = Desktop()->fieldText(kBigCenterMode);
        return true;
    }
    // Each of the big view commands acts as a way back here, whichever of them opened the view.
    if (IsOneOf(event, {kModeBigGraph, kModeBigDataView, L"BigSigmaMode"})) {
        leaveBigView();
        return true;
    }
    return false;
}

bool Coordinator::handleBigDataViewEvent(const ZendalDataGuid& event) {
    if (event.text() == m_settingsPageId.text())
        return true;
    // Here the saved content is not updated, so a change made in the big data view lasts only
    // until leaveBigView restores the earlier content.
    if (handleCentreContentEvent(event, {}))
        return true;
    if (IsOneOf(event, {kModeBigGraph, kModeBigDataView, L"BigSigmaMode"})) {
        leaveBigView();
        return true;
    }
    return false;
}

bool Coordinator::handleCentreContentEvent(const ZendalDataGuid& event, const std::wstring&) {
    const std::wstring& id = event.text();
    if (id == L"StandardFormat" || id == L"ToleranceFormat") {
        // 0 is the standard format and 1 the tolerance format. The event posted next announces the
        // change, although the mode itself stays the same.
        m_resultFormat = id == L"StandardFormat" ? 0 : 1;
        post(L"CoordinatorModeChange");
        refreshDesktopParts(0);
        return true;
    }
    if (std::find(kContentCommands.begin(), kContentCommands.end(), id) != kContentCommands.end()) {
        changeBigCenterContent(id);
        return true;
    }
    if (id == L"ImportRun") {
        importRun();
        return true;
    }
    return false;
}

void Coordinator::changeBigCenterContent(const std::wstring& command) {
    Host().endCellEdit();
    Host().flagSelectedRunChanged();
    // The caller has already found the command in kContentCommands. For an unknown command the
    // column would be 4, one past the end of a table row.
    const auto column = static_cast<std::size_t>(
        std::distance(kContentCommands.begin(), std::find(kContentCommands.begin(), kContentCommands.end(), command)));
    // A copy taken before the loop, because the loop writes the field and goes on. From "DataView"
    // the command "Zodi-SigmaView" writes "DataAndSigmaView"; if the field were read again, the
    // later row for that value would turn it back into "DataView".
    const std::wstring current = Desktop()->fieldText(kBigCenterMode);
    for (const ContentRow& row : kContentTable)
        if (current == row.current)
            Desktop()->setFieldText(kBigCenterMode, row.next[column]);
    post(L"CoordinatorModeChange");
    refreshDesktopParts(0);
}

void Coordinator::importRun() {
    const std::wstring dataPath = Host().chooseRunFileToImport();
    // The file is asked for first, so the dialog appears even with no test open; the import itself
    // needs both a path and a test.
    if (dataPath.empty() || !gKvTestPtr)
        return;
    // The coefficients are expected next to the data under the same name: "A1.vntrundata" goes
    // with "A1.vntcoefs".
    const std::wstring coefficientPath = ReplaceTextNoCase(dataPath, L".vntrundata", L".vntcoefs");
    Host().importStoredRun(coefficientPath, dataPath);
}

bool Coordinator::handlePromptModeEvent(const ZendalDataGuid& event) {
    if (event.text() == m_settingsPageId.text())
        return true;
    if (IsOneOf(event, {L"TolPlacesDone", L"Done"})) {
        // "Done" lets the pending output go ahead, while "Quit" and the view commands below leave
        // the prompt without it.
        leavePromptMode(true);
        return true;
    }
    if (event.text() == L"Quit") {
        leavePromptMode(false);
        return true;
    }
    if (IsViewCommand(event)) {
        leavePromptMode(false);
        // The prompt has been left by now, so the mode is back to normal even when the dominant
        // handler does not know the event and answers false.
        return handleDominantModeEvent(event, {});
    }
    return false;
}

void Coordinator::leavePromptMode(bool apply) {
    // A copy, because the member is cleared on the next line and the old value still decides where
    // to go.
    const std::wstring subMode = m_subMode.text();
    m_subMode = ZendalDataGuid();
    // Sent before the rebuild, while the prompt's page is still in the centre area to receive it.
    sendToCentreArea(L"Done");
    setMode(ZendalDataGuid(kModeNormal));
    // These two prompts end in the results view and return early, so they never post an output
    // chosen before.
    if (subMode == L"Send" || subMode == L"ExDistanceCal") {
        setView(ZendalDataGuid(L"BigResultsView"));
        rebuildForMode();
        return;
    }
    rebuildForMode();
    if (apply && !m_pendingOutputChoice.text().empty())
        TarvishProduct::instance().postMessage(m_pendingOutputChoice, LayoutCode::kEvent, {}, {}, {}, {}, {});
}

bool Coordinator::handleTestStepsEvent(const ZendalDataGuid& event) {
    if (event.text() == m_settingsPageId.text())
        return true;
    // In the step editor only the tests list command is handled here; other events are reported as
    // unused and the editor stays.
    if (event.text() != kTestsView)
        return false;
    setMode(ZendalDataGuid(kModeNormal));
    // The view is set before the rebuild, because the normal mode chooses its parts by view.
    setView(ZendalDataGuid(kTestsView));
    rebuildForMode();
    post(L"ClearTemporaryMarkers");
    post(L"sizeChangedEvent");
    return true;
}

// Takes the program from the settings back to the tests list. The order counts: the page is told
// "Done" while it is still shown, and the settings are saved after that, so the edits the page
// stores on "Done" are included. Only then is the stand set up from them and the mode switched to
// normal.
void Coordinator::resetToNormalDesktop() {
    closeCurrentTest();
    // Makes the new parts without placing the pane in the centre area, so the old page is still
    // there for the "Done" that follows.
    buildNormalParts();
    sendToCentreArea(L"Done");
    refreshDesktopParts(0);
    setSettingsPage(ZendalDataGuid());
    SaveSettings();
    // The current load cell goes to the stand, and the joystick back to low speed.
    LoadCellTableSelect(LoadsManager::instance().currentLoadCell());
    Host().sendStandSetupToController();
    SetSpeedModeFlag(true);
    ApplyJoystickSpeedMode();
    Host().setManagerPrompt({});
    setMode(ZendalDataGuid(kModeNormal));
    rebuildForMode();
    refreshDesktopParts(0);
    Host().releaseSettingsMenuObjects();
    // closeCurrentTest returns early when the run lock could not be made, and then the test is
    // still held; this releases it in that case too.
    gKvTestPtr.reset();
}

void Coordinator::closeTestToTestsView() {
    closeCurrentTest();
    // The centre pane is made here but not shown; it appears when showParts next runs.
    buildNormalParts();
}

// ---- setters

void Coordinator::setMode(const ZendalDataGuid& mode) {
    m_mode = mode;
    // The count also rises when the same mode is set again, so it counts calls of the setters and
    // not real differences.
    ++m_changeCount;
    post(L"CoordinatorModeChange");
}

// Unlike setMode this posts no event. Callers whose view change has to be announced post
// "CoordinatorModeChange" themselves, as showTestsView and showLiveView do.
void Coordinator::setView(const ZendalDataGuid& view) {
    m_view = view;
    ++m_changeCount;
}

void Coordinator::setSettingsPage(const ZendalDataGuid& pageId) {
    m_settingsPageId = pageId;
    // Opening a page ends here. Only closing the last page, with an empty id, applies the
    // squareness values and refreshes the toolbars.
    if (!pageId.text().empty())
        return;
    Host().applySquarenessToTransforms();
    refreshDesktopParts(0);
}

void Coordinator::refreshDesktopParts(int) {
    // The container is emptied before the toolbar is put back, so repeated refreshes do not add
    // the same toolbar twice.
    m_bottomToolbarContainer->markChildrenForRemoval();
    m_bottomToolbarContainer->updateFrame();
    // Before the first rebuild there is no toolbar to put back.
    if (m_bottomToolbar)
        m_bottomToolbarContainer->addChild(m_bottomToolbar);
    // Every toolbar that exists builds its content afresh, so its buttons match the state at the
    // time of the call. State changes must therefore come before the refresh. The centre pane is
    // not rebuilt here.
    for (const Window* toolbar : {&m_bottomToolbar, &m_topToolbar, &m_centreToolbar}) {
        if (!*toolbar)
            continue;
        (*toolbar)->markChildrenForRemoval();
        (*toolbar)->updateFrame();
        (*toolbar)->build();
    }
}

void Coordinator::closeCurrentTest() {
    // The run loader hands its samples over under the same lock, so it never meets a released test.
    Vantrel::Platform::NamedMutex& lock = KvRun::runLock();
    // Without the lock nothing is changed: the test stays open and the view stays as it was.
    if (!TakeRunLock(lock))
        return;
    setView(ZendalDataGuid(kTestsView));
    // Waiting loads are cancelled before the test goes, so that none of them is left to deliver
    // samples to it.
    CancelPendingRunLoads();
    gKvTestPtr.reset();
    ResetMassScale();
    Host().setManagerPrompt({});
    // The lock is released by hand, so a return added between taking it and this line has to
    // unlock first. Otherwise the run loader and the next close would wait for it.
    lock.unlock();
}

// ---- building the centre pane and the bottom toolbar

Coordinator::Window Coordinator::part(const std::wstring& className, const Window& container) const {
    // The part is made to the container's present size, so the container must exist already.
    return Host().makePart(className, container->width(), container->height());
}

// Puts the parts chosen by rebuildForMode on the screen. Each container is emptied first, and each
// part is added to its container before it is built. A missing bottom toolbar is allowed, a
// missing centre pane is not.
void Coordinator::showParts() {
    m_centreArea->markChildrenForRemoval();
    m_centreArea->updateFrame();
    m_centreArea->addChild(m_centrePane);
    m_centrePane->build();
    m_bottomToolbarContainer->markChildrenForRemoval();
    m_bottomToolbarContainer->updateFrame();
    if (m_bottomToolbar) {
        m_bottomToolbarContainer->addChild(m_bottomToolbar);
        m_bottomToolbar->build();
    }
    RequestRedraw();
    refreshDesktopParts(0);
}

void Coordinator::buildNormalParts() {
    // A view without a branch, such as "PartView" or "SPCView", keeps the pane and the toolbar
    // made before, and showParts shows those again.
    const std::wstring& view = m_view.text();
    if (view == kTestsView) {
        m_centrePane = part(L"FormTestView", m_centreArea);
        m_bottomToolbar = part(L"KvTestViewBottomToolbar", m_bottomToolbarContainer);
    } else if (view == L"Zodi-TestsBuilder") {
        m_centrePane = part(L"FormTestTemplate", m_centreArea);
        m_bottomToolbar = part(L"J4VerticalBottomToolbar", m_bottomToolbarContainer);
    } else if (view == L"Zodi-LEView" || view == L"Zodi-CoefDefinition") {
        m_centrePane = part(L"PanelLowerLeft", m_centreArea);
        m_bottomToolbar = part(L"J4VerticalBottomToolbar", m_bottomToolbarContainer);
    }
}

void Coordinator::rebuildForMode() {
    // Both containers are needed whatever the mode.
    static_cast<void>(m_centreArea.operator->());
    static_cast<void>(m_bottomToolbarContainer.operator->());
    const std::wstring& mode = m_mode.text();
    // Each mode chooses its pane and toolbar here and then falls through to the common showParts
    // at the end. State such as mode, view, sub mode and page id must be set before the call,
    // since it is read now.
    if (mode == kModeNormal) {
        buildNormalParts();
    } else if (mode == kModeBigDataView) {
        m_centrePane = part({}, m_centreArea);
        m_bottomToolbar = part(L"J4VerticalBottomToolbar", m_bottomToolbarContainer);
    } else if (mode == kModeSetup) {
        Host().setManagerPrompt(kPromptSetup);
        const std::wstring& pageId = m_settingsPageId.text();
        // No page id means the settings menu itself; any other id is looked up in the table of
        // pages.
        const wchar_t* const pageClass = pageId.empty() ? L"QuorbitFormSettings" : SettingsPageClass(pageId);
        // An unknown page leaves the pane and the toolbar as they are; the setup prompt has been
        // set by then.
        if (!pageClass)
            return;
        m_centrePane = part(pageClass, m_centreArea);
        m_bottomToolbar = part(L"FormBottomToolbarSettings", m_bottomToolbarContainer);
    } else if (mode == kModeTestsSteps) {
        m_centrePane = part(L"KvFormTestSteps", m_centreArea);
        m_bottomToolbar = part(L"FormBottomToolbarTestBuilder", m_bottomToolbarContainer);
    } else if (mode == kModePrompt) {
        if (IsOneOf(m_subMode, {L"OutputDataFile", L"OutputDataSerial"})) {
            m_centrePane = part(L"FormExport", m_centreArea);
            m_bottomToolbar = part(L"FormBottomToolbarDoneQuit", m_bottomToolbarContainer);
        }
    } else if (mode != kModeMarkup) {
        // A mode without a branch leaves the screen alone, whereas kModeMarkup gets past this test
        // and has the present parts shown again.
        return;
    }
    showParts();
}

// ---- the setup mode

void Coordinator::openSettingsPage(const std::wstring& pageId) {
    // The id comes first, because the rebuild finds the page's class by it.
    setSettingsPage(ZendalDataGuid(pageId));
    rebuildForMode();
}

void Coordinator::returnToSettingsPage(const std::wstring& pageId) {
    setSettingsPage(ZendalDataGuid(pageId));
    rebuildForMode();
    Host().setManagerPrompt(kPromptSetup);
}

bool Coordinator::handleSetupEvent(const ZendalDataGuid& event) {
    const std::wstring& id = event.text();
    // The command of the page that is already open does nothing, so its content is not built
    // again.
    if (id == m_settingsPageId.text())
        return true;
    if (id == L"DistanceCalibration") {
        if (!modeIs(kModePrompt)) {
            // The setup mode is wound down fully before the prompt mode begins: the settings are
            // saved and the open test is closed. The reset ends in normal mode, so the prompt mode
            // has to be set after it.
            resetToNormalDesktop();
            setMode(ZendalDataGuid(kModePrompt));
            m_subMode = ZendalDataGuid(L"ExDistanceCal");
            rebuildForMode();
        }
        return true;
    }
    if (id == L"DisableOverload") {
        Host().showOverloadPrompt();
        return true;
    }
    if (id == L"EMZ") {
        resetToNormalDesktop();
        post(L"EMZNow");
        return true;
    }
    if (id == L"NLECCalTeach") {
        sendToCentreArea(L"Done");
        return true;
    }
    if (id == L"CrossCal") {
        // The page takes its input first and reads its data again afterwards; the other way round
        // it would load the state from before the input.
        sendToCentreArea(L"Done");
        sendToCentreArea(L"LoadDataAgain");
        return true;
    }
    if (id == L"Application") {
        // The event and the page have different ids, which is why this command cannot be a row of
        // kOpensOwnPage.
        openSettingsPage(L"ApplicationSettings");
        return true;
    }
    if (id == L"NLEC") {
        // Goes to the page that is still open, before the next line replaces it.
        sendToCentreArea(L"Done");
        openSettingsPage(id);
        return true;
    }
    if (id == L"ExtensometerNew" || id == L"ExtensometerEdit") {
        if (id == L"ExtensometerNew") {
            // The manager starts the new record before the page opens, so the page has something
            // to show. commitNewExtensometer ends the work when the page is left.
            ExtensometerManager::instance().beginNewExtensometer();
            refreshDesktopParts(0);
        } else {
            ExtensometerManager::instance().beginEditExtensometer();
        }
        openSettingsPage(id);
        return true;
    }
    if (id == L"ExtensometerDelete") {
        ExtensometerManager::instance().deleteEnabledExtensometer();
        return true;
    }
    if (std::find_if(std::begin(kOpensOwnPage), std::end(kOpensOwnPage),
                     [&](const wchar_t* page) { return id == page; }) != std::end(kOpensOwnPage)) {
        openSettingsPage(id);
        return true;
    }
    if (IsViewCommand(event)) {
        Host().endCellEdit();
        // The reset ends in normal mode with the settings saved, and the view command is then
        // offered to the dominant handler. Its answer is returned, but the setup mode has been
        // left either way.
        resetToNormalDesktop();
        return handleDominantModeEvent(event, {});
    }
    if (id == L"Done" || id == L"Quit")
        return leaveSettingsPage(event);
    return false;
}

bool Coordinator::leaveSettingsPage(const ZendalDataGuid& event) {
    // The page gets the user's own choice, "Done" or "Quit", while it is still in the centre area.
    sendToCentreArea(event.text().c_str());
    refreshDesktopParts(0);
    Host().refreshTestList();
    const std::wstring page = m_settingsPageId.text();
    // With no page open the user is in the menu, so this leaves the setup mode altogether. The
    // "Pause5" goes into the fifth text, which the queue reads as its delay tag.
    if (page.empty()) {
        resetToNormalDesktop();
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"StandardDesktop"), LayoutCode::kEvent, {}, {},
                                               {}, {}, L"Pause5");
        return true;
    }
    const auto rule = std::find_if(std::begin(kLeaveRules), std::end(kLeaveRules),
                                   [&](const LeaveRule& candidate) { return page == candidate.page; });
    // A page without a rule stays open and the event is reported as unused.
    if (rule == std::end(kLeaveRules))
        return false;
    // The page stores its edits on "Done" before its settings are applied.
    if (rule->action == LeaveAction::AddExtensometer || rule->action == LeaveAction::StoreExtensometer ||
        rule->action == LeaveAction::SendDone)
        sendToCentreArea(L"Done");
    // These steps run before the parent page is built, so it already shows their results. For the
    // velocity the limit is 1524: a stored 2000 becomes 1524, and 1500 stays.
    if (rule->action == LeaveAction::ConfigureChannels)
        QuorbitChannelManager::instance().configureHardware();
    else if (rule->action == LeaveAction::ClampVelocity)
        ClampField(*MotionManager::instance().firstRecord("MotionSettings"), L"MaxVelocity", 1524.0);
    else if (rule->action == LeaveAction::AddExtensometer)
        ExtensometerManager::instance().commitNewExtensometer();
    else if (rule->action == LeaveAction::StoreExtensometer)
        ExtensometerManager::instance().commitEditExtensometer();
    // Most pages go back to the menu, but some to the page that opened them: "ExtensometerNew" to
    // "Extensometers", "Hardware" to "About".
    returnToSettingsPage(rule->parent);
    if (rule->action == LeaveAction::ClampLoads) {
        ClampLoadSettings();
    } else if (rule->action == LeaveAction::CommitDeflection) {
        StoreDeflectionOfAttachedLoadCell();
    } else if (rule->action == LeaveAction::SaveAndExit) {
        // Saved directly, before "Exit" is even in the queue, so the program cannot end ahead of
        // the save.
        SaveSettings();
        post(L"Exit");
    }
    return true;
}

// ---- the main command handler's actions

void Coordinator::postTexts(const wchar_t* id, const std::wstring& text1, const std::wstring& text2,
                            const std::wstring& text3, const std::wstring& text4, const std::wstring& text5) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, text1, text2, text3, text4,
                                           text5);
}

void Coordinator::postPermanentError(const wchar_t* phrase) {
    // The message carries the phrase's finished text, whereas the "YesNo" questions below pass
    // their keys as they are.
    postTexts(L"PermanentError", ZendiTextManager::instance().phraseText(ZendalDataGuid(phrase)));
}

void Coordinator::showReadoutView() {
    Host().endCellEdit();
    rebuildForMode();
}

void Coordinator::showView(const wchar_t* view) {
    // An open cell editor belongs to the pane that the rebuild is about to replace, so it is ended
    // first.
    Host().endCellEdit();
    setView(ZendalDataGuid(view));
    rebuildForMode();
}

void Coordinator::showTestsView() {
    Host().endCellEdit();
    // The counterpart of PressElevatorButton in showLiveView: the button is held while the live
    // view is chosen and let go on the way to the tests list.
    ReleaseElevatorButton();
    closeCurrentTest();
    rebuildForMode();
    // The list is read again after the rebuild, so the new pane shows the tests as they are now.
    TestManager::instance().refreshList();
    post(L"CoordinatorModeChange");
}

void Coordinator::showLiveView() {
    setView(ZendalDataGuid(kLiveView));
    rebuildForMode();
    PressElevatorButton();
    post(L"CoordinatorModeChange");
}

void Coordinator::newTest(bool checkLimit) {
    // With 99 tests one more is allowed, with 100 the user gets the message instead. "Q5NewTest"
    // passes false and skips this check.
    if (checkLimit && TestManager::instance().rowCount() >= kMaxTests) {
        postPermanentError(L"AtMaxTests");
        return;
    }
    // No test is made yet; this only opens the page on which a template is chosen.
    setView(ZendalDataGuid(L"Zodi-TestsBuilder"));
    rebuildForMode();
}

void Coordinator::renameTest() {
    TestManager& tests = TestManager::instance();
    int selected = 0;
    for (int row = 0; row < tests.rowCount(); ++row)
        selected += tests.isRowSelected(row) != 0 ? 1 : 0;
    // Renaming needs the plain list with exactly one row selected, so neither a filter nor the
    // mark mode may be on. The edit box is toggled last in the condition, so it is not touched
    // when one of the others fails, and the keyboard appears only if the toggle reports success.
    if (tests.filterText().empty() && !tests.markMode() && selected == 1 && tests.toggleRenameEditBox())
        Host().showOnScreenKeyboard();
    refreshDesktopParts(0);
}

void Coordinator::openTest(bool forEditing2) {
    TestManager& tests = TestManager::instance();
    // The editor opens only if the manager could open the selected test; otherwise the list stays
    // and just the toolbars are refreshed.
    if (forEditing2 ? tests.openSelectedTestForEditing2() : tests.openSelectedTestForEditing())
        enterTestBuilder();
    refreshDesktopParts(0);
}

void Coordinator::copyTest() {
    TestManager& tests = TestManager::instance();
    // A copy adds a test, so it has the same limit as "NewTest" and is refused before anything is
    // copied.
    if (tests.rowCount() >= kMaxTests) {
        postPermanentError(L"AtMaxTests");
        return;
    }
    if (tests.copySelectedTest()) {
        // The copy must not keep the original's path, or saving it would write over the original's
        // file.
        if (gKvTestPtr)
            gKvTestPtr->setFilePath({});
        enterTestBuilder();
    }
    refreshDesktopParts(0);
}

bool Coordinator::checkStart(KvTest& test) {
    // The height mode was confirmed earlier, but the display has since been switched to distance.
    // The button is set back and the confirmation withdrawn, so that start asks the user again.
    if (test.heightModeConfirmed() && test.isHeightMode() && DisplayFormatManager::isDistanceModeButton()) {
        DisplayFormatManager::setHeightModeButton();
        test.setHeightModeConfirmed(false);
    }
    // Callers stop on false without a message of their own, because the error is posted here.
    if (test.validateForRun())
        return true;
    postPermanentError(L"FailedOverallValidation");
    return false;
}

void Coordinator::startTest() {
    ClearAllFocus();
    Host().endCellEdit();
    KvTest& test = *gKvTestPtr;
    test.prepareStartFlag(false);
    if (!checkStart(test))
        return;
    // The batch questions make sense only once runs exist; the first run of a test goes straight
    // on to "StartTest2".
    if (test.hasMaterialBatch() && !test.runs().empty()) {
        if (test.batchIncomplete()) {
            // The last two texts are commands of handleMainCommand: "PromptForEnterBatch" leads to
            // askForBatch, and "StartTest2" starts in the present batch without coming back
            // through these checks.
            postTexts(L"YesNo", L"BatchIncomplete", L"MessageNewBatch", L"MessageRunAnyways", L"PromptForEnterBatch",
                      L"StartTest2");
            return;
        }
        if (test.isBatchComplete()) {
            postTexts(L"YesNo", L"LastBatchComplete", L"MessageNewBatch", L"MessageRunAnyways",
                      L"PromptForEnterBatch", L"StartTest2");
            return;
        }
    }
    post(L"StartTest2");
}

void Coordinator::startTestAndPromptForBatch() {
    KvTest& test = *gKvTestPtr;
    if (!checkStart(test))
        return;
    // A test without a material batch has nothing to ask for and takes the ordinary start.
    post(test.hasMaterialBatch() ? L"PromptForEnterBatch" : L"StartTest");
}

void Coordinator::askForBatch() {
    KvTest& test = *gKvTestPtr;
    const KvTestStepPtr preTest = test.findPreTestStep();
    // The batch name is a coefficient of the pre-test step, so without that step there is no value
    // to propose from.
    if (!test.hasMaterialBatch() || !preTest)
        return;
    // The user is dealing with the batch now, so the mark is taken off and startTest does not
    // raise the same question again.
    test.setBatchIncomplete(false);
    const std::wstring batch = preTest->findCoefficient(ZendalDataGuid(L"CoefMaterialBatch"))->valueDisplayText();
    // The field is filled with the next name in the series, for example "Lot 10" after "Lot 9",
    // and the user can change it.
    Host().showPromptOneField(L"EnterBatch", {}, ProposeNextBatchName(batch), 0, 1, 32, L"MessageDone",
                              L"MessageCancel", L"NewBatchHasBeenSet");
}

void Coordinator::start(bool newBatch) {
    KvTest& test = *gKvTestPtr;
    // A step that is not ready stops the start without a message; the toolbars are refreshed to
    // show the present state.
    if (!test.allStepsReady()) {
        refreshDesktopParts(0);
        return;
    }
    test.setBatchIncomplete(false);
    test.setNewBatch(newBatch);
    // In height mode the user must confirm once before the test moves on. The start ends here, and
    // "HeightModeConfirmAccept" resumes it in homeCheckAndStart.
    if (!test.heightModeConfirmed() && test.isHeightMode()) {
        DisplayFormatManager::setHeightModeButton();
        postTexts(L"YesNo", L"HeightModeConfirmPrompt", L"HeightModeConfirmAccept", L"HeightModeConfirmSetChoice",
                  L"HeightModeConfirmAccept", L"FormHeightMode");
        refreshDesktopParts(0);
        return;
    }
    homeCheckAndStart();
}

void Coordinator::homeCheckAndStart() {
    KvTest& test = *gKvTestPtr;
    // An automatic return needs a home position to go to. The question is asked only if none is
    // set and the test does not set one itself; "SetHomeConfirmSet" then sets it and resumes the
    // start.
    if (test.usesAutoReturn() && !test.homeSet() && !test.usesAutoHome()) {
        postTexts(L"YesNo", L"SetHomeConfirmPrompt", L"SetHomeConfirmSetChoice", L"SetHomeConfirmCancelChoice",
                  L"SetHomeConfirmSet", L"SetHomeConfirmCancel");
        refreshDesktopParts(0);
        return;
    }
    // The run should be watched live, so another view gives way to the live view; the live view
    // and the graphs are kept.
    if (!isLiveView() && !isGraphsView()) {
        setView(ZendalDataGuid(kLiveView));
        rebuildForMode();
    }
    // Set before the run begins, so the next start of this test does not ask about the height mode
    // again unless checkStart withdraws the confirmation.
    test.setHeightModeConfirmed(true);
    test.startTest();
    refreshDesktopParts(0);
}

void Coordinator::stopTest(const std::wstring& reason) {
    // The extensometers are cancelled while the test is still running, before it is told to stop.
    Host().cancelExtensometers(true);
    // The reason is the text that came with the event; a stop command without one is recorded as a
    // manual stop.
    gKvTestPtr->stopTest(true, reason.empty() ? L"User manually stopped Test" : reason, "Coordinator", 2252);
    refreshDesktopParts(0);
}

void Coordinator::browseTest() {
    QuorbitFileManager& files = QuorbitFileManager::instance();
    std::wstring path;
    // False means that no file was chosen, so the list is left as it is.
    if (!ChooseTestFile(path, ToAppDataPath(files.pathInTestsFolder({})))) {
        refreshDesktopParts(0);
        return;
    }
    if (path.find(L".vntarchive") != std::wstring::npos) {
        // The event carries no path, so it is left here for the code that answers
        // "OpenArchivePrompt" and must be stored before the event is posted.
        ChosenArchiveFileName() = path;
        post(L"OpenArchivePrompt");
        return;
    }
    const std::size_t folderEnd = path.find_last_of(L"\\/");
    std::wstring name = folderEnd == std::wstring::npos ? path : path.substr(folderEnd + 1);
    // Only the last extension goes: "Spring.v2.vnttestdef" becomes "Spring.v2". A name without a
    // dot stays whole, since rfind then gives npos and substr takes everything.
    name = name.substr(0, name.rfind(L'.'));
    // The chosen path is a real one, whose separators are "/".
    std::wstring templates = files.pathInTemplatesFolder({});
    std::replace(templates.begin(), templates.end(), L'\\', L'/');
    // A file from the templates folder is opened as the start of a new test, not as a stored test
    // of the list.
    if (path.find(templates) != std::wstring::npos) {
        openBrowsedTemplate(name);
        return;
    }
    TestManager& tests = TestManager::instance();
    // The manager opens whatever is selected, so earlier selections are removed first and the
    // chosen name is the only one left.
    tests.deselectAll();
    tests.selectByName(name);
    if (tests.openSelectedTest())
        post(kLiveView);
    refreshDesktopParts(0);
}

void Coordinator::openBrowsedTemplate(const std::wstring& name) {
    const KvTestPtr test =
        loadTemplate(ToAppDataPath(QuorbitFileManager::instance().pathInTemplatesFolder(name + kTestDefinitionExtension)));
    // A running test stays the current one.
    if (!test || !TestManager::instance().makeCurrentTest(test)) {
        refreshDesktopParts(0);
        return;
    }
    test->clearRuns();
    // The template's own run is optional. It is loaded after the old runs are cleared and set
    // before the step coefficients are refreshed, and its presence decides the run source:
    // kRunSourceTemplate with it, kRunSourceFile without.
    const KvRunPtr runTemplate = loadRunFromTemplates(name, {}, 1);
    test->setRunTemplate(runTemplate);
    test->refreshStepCoefficients();
    test->setRunSource(runTemplate ? KvTest::kRunSourceTemplate : KvTest::kRunSourceFile);
    test->prepareAfterLoad();
    test->createVisualToolForToolId();
    // The template stays untouched; the test is stored only once it is saved under a name.
    test->setFilePath({});
    // Comes back as a main command and opens the step editor through enterTestBuilder, after this
    // preparation has finished.
    post(L"CopyTemplateFinal");
}

std::wstring ProposeNextBatchName(const std::wstring& batch) {
    const std::wstring name = batch.substr(0, std::min<std::size_t>(batch.size(), kBatchNameLimit));
    if (name.empty())
        return name;
    const std::size_t lastOther = name.find_last_not_of(L"0123456789");
    // The name does not end in a number set apart by a space or tab, so a new series begins: "Lot"
    // becomes "Lot 1", and "Lot7" becomes "Lot7 1".
    if (lastOther != std::wstring::npos && name[lastOther] != L' ' && name[lastOther] != L'\t')
        return name + L" 1";
    // A name made up of digits alone is a number from its first character; otherwise the number
    // begins after the separator. In "Lot 7" the space is at 3 and the digits begin at 4.
    const std::size_t digitsAt = lastOther == std::wstring::npos ? 0 : lastOther + 1;
    std::wstring number = name.substr(digitsAt);
    // Leading zeros are not kept, so "Lot 007" is followed by "Lot 8". For a number of zeros only,
    // find_first_not_of gives npos, and the minimum with the size turns that into erasing all
    // digits.
    number.erase(0, std::min(number.find_first_not_of(L'0'), number.size()));
    // Plus one on the digit text itself.
    std::size_t at = number.size();
    // Trailing nines become zeros and the carry moves left. "199" turns into "100" with `at` at 1,
    // and the digit before it is then raised to give "200". Working on text means that a long
    // number cannot overflow.
    while (at > 0 && number[at - 1] == L'9')
        number[--at] = L'0';
    // The carry ran off the front, so a digit is added: "99" has become "00" and now gives "100".
    // An empty number, from "0" or from a name ending in a space, becomes "1".
    if (at == 0)
        number.insert(number.begin(), L'1');
    else
        ++number[at - 1];
    // The one separator before the number is replaced by a space, so a tab there does not survive.
    // A purely numeric name is returned as the new number alone.
    return lastOther == std::wstring::npos ? number : name.substr(0, lastOther) + L" " + number;
}

std::wstring& ChosenArchiveFileName() {
    // One text for the whole program, handed out by reference: browseTest writes it and a later
    // reader gets the path chosen last. It is empty until an archive has been chosen.
    static std::wstring chosen;
    return chosen;
}

// ---- the test-editing permission

bool CheckTestEditAllowed(const SmartCountedPtr<KvTest>& test, bool report) {
    // Always answers false, so the checks below can return it directly. With `report` off the
    // question can be asked without showing the user a message.
    const auto refuse = [report](const wchar_t* phrase) {
        if (report)
            TarvishProduct::instance().postMessage(
                ZendalDataGuid(L"PermanentError"), LayoutCode::kEvent,
                ZendiTextManager::instance().phraseText(ZendalDataGuid(phrase)), {}, {}, {}, {});
        return false;
    };
    // The user's right is checked before the lock, so someone without it is told about the right
    // even when the test is locked as well.
    if (!CurrentUserHasAccess(ZendalDataGuid(L"TestAuthoring")))
        return refuse(L"TestAuthoringDenied");
    // The test is used without a null check from here on, so the caller must pass one that exists.
    if (!test->isLocked())
        return true;
    // A setting of the host can open locked tests for editing, but it does not replace the
    // authoring right checked above.
    if (Host().allowLockedTestsEdited())
        return true;
    return refuse(L"TestIsLocked");
}
