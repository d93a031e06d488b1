#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

class KvTest;
class ZendalLayoutWindow;

// Decides what the main screen is doing: the dominant mode (which handler gets the screen's commands
// and from what the centre is built), the view of the normal mode, the prompt mode's sub-mode, the
// settings page of the setup mode, and the desktop-part windows it builds into. The main desktop hands
// it every command it does not handle (routeEvent); every change of mode or view rebuilds the centre
// pane and the bottom toolbar, and every mode change posts "CoordinatorModeChange". Created on first
// use and never destroyed; GUI thread only.
class Coordinator {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;

    static constexpr const wchar_t* kModeNormal = L"DominantModeNormal";
    static constexpr const wchar_t* kModeSetup = L"DominantModeSetup";
    static constexpr const wchar_t* kModeTestsSteps = L"TestsStepsMode";
    static constexpr const wchar_t* kModeBigGraph = L"BigGraphMode";
    static constexpr const wchar_t* kModeBigDataView = L"BigDataViewMode";
    static constexpr const wchar_t* kModePrompt = L"cCoalitionIdDominantModePrompt";
    static constexpr const wchar_t* kModeProgramming = L"DominantProgramming-zodi";
    static constexpr const wchar_t* kModeNLECCal = L"Zodi-DominantNLECCal";
    static constexpr const wchar_t* kModeMarkup = L"Zodi-DominantMarkup";

    Coordinator() = default;
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    // The one Coordinator (a test double first, ZendalInstanceSeam).
    static Coordinator& instance();

    // ---- Queries ----
    const ZendalDataGuid& mode() const { return m_mode; }
    const ZendalDataGuid& view() const { return m_view; }
    const ZendalDataGuid& settingsPageId() const { return m_settingsPageId; }
    const ZendalDataGuid& subMode() const { return m_subMode; }
    std::int32_t changeCount() const { return m_changeCount; }
    bool isBigDataViewMode() const { return modeIs(kModeBigDataView); }
    bool inSetupMode() const { return modeIs(kModeSetup); }
    bool inTestsStepsMode() const { return modeIs(kModeTestsSteps); }
    bool inPromptMode() const { return modeIs(kModePrompt); }
    bool inProgrammingMode() const { return modeIs(kModeProgramming); }
    bool isGraphsView() const { return m_view.text() == L"Zodi-GraphsView"; }
    bool isLiveView() const { return m_view.text() == L"Zodi-LEView"; }
    // The lower-left view is the coefficient definition view.
    bool isCoefficientDefinitionShown() const { return m_view.text() == L"Zodi-CoefDefinition"; }
    bool inProgrammingDialog() const;

    // ---- Desktop parts: the four the desktop sets, the two rebuildForMode replaces ----
    void setCentreArea(Window window) { m_centreArea = std::move(window); }
    void setBottomToolbarContainer(Window window) { m_bottomToolbarContainer = std::move(window); }
    void setTopToolbar(Window window) { m_topToolbar = std::move(window); }
    void setCentreToolbar(Window window) { m_centreToolbar = std::move(window); }
    const Window& centreArea() const { return m_centreArea; }
    const Window& bottomToolbarContainer() const { return m_bottomToolbarContainer; }
    const Window& topToolbar() const { return m_topToolbar; }
    const Window& centreToolbar() const { return m_centreToolbar; }
    const Window& centrePane() const { return m_centrePane; }
    const Window& bottomToolbar() const { return m_bottomToolbar; }

    // ---- Values other parts read and write ----
    const ZendalDataGuid& pendingOutputChoice() const { return m_pendingOutputChoice; }
    // The open output choice is dropped: leaving the prompt mode posts nothing.
    void clearOutputChoice() { m_pendingOutputChoice = ZendalDataGuid(); }
    // A popup was closed: in a programming dialog its output choice goes with it.
    void popupClosed() {
        if (inProgrammingDialog())
            clearOutputChoice();
    }
    const std::wstring& savedBigCenterMode() const { return m_savedBigCenterMode; }
    std::uint32_t resultFormat() const { return m_resultFormat; }
    bool m_annotateMode = false;
    std::int32_t m_graphToolKind = 0;
    bool m_annotationSelected = false;

    // ---- Event entry and mode handlers; each answers handled ----
    // Hands the command to the handler of the dominant mode.
    bool routeEvent(const ZendalDataGuid& event, const std::wstring& text);
    // The mode-changing commands; nothing while the centre area is missing.
    bool handleDominantModeEvent(const ZendalDataGuid& event, const std::wstring& text);
    bool handleBigGraphEvent(const ZendalDataGuid& event);
    bool handleBigDataViewEvent(const ZendalDataGuid& event);
    // Result format, big-centre content and "ImportRun".
    bool handleCentreContentEvent(const ZendalDataGuid& event, const std::wstring& text);
    // "OutputDataFile" and "OutputDataSerial".
    bool handleOutputChoice(const ZendalDataGuid& event);
    bool handlePromptModeEvent(const ZendalDataGuid& event);
    bool handleTestStepsEvent(const ZendalDataGuid& event);
    // The settings menu's and the settings pages' buttons, the setup commands and leaving a page.
    bool handleSetupEvent(const ZendalDataGuid& event);
    // The working screen's commands: views, the tests list, and the start chain ("StartTest" to
    // KvTest::startTest through the batch, height-mode and home prompts), the stop and "BrowseTest";
    // false for any other command.
    bool handleMainCommand(const ZendalDataGuid& event, const std::wstring& text);

    // ---- Transitions ----
    // The sub-mode is emptied and "Done" goes to the centre area; apply posts the pending output.
    void leavePromptMode(bool apply);
    // The way back from the settings area: no current test, the normal parts, the settings saved and
    // the current load cell applied.
    void resetToNormalDesktop();
    void clearSubMode() { m_subMode = ZendalDataGuid(); }
    void closeTestToTestsView();
    // The readout view: the cell edit ended and the lower-left part rebuilt for the current view (the
    // Coordinator keeps one view id).
    void showReadoutView();

    // ---- Setters ----
    // Counts the change and posts "CoordinatorModeChange".
    void setMode(const ZendalDataGuid& mode);
    // Counts the change; posts and rebuilds nothing.
    void setView(const ZendalDataGuid& view);
    // An empty id (the settings menu) applies the squareness and refreshes the desktop parts.
    void setSettingsPage(const ZendalDataGuid& pageId);
    // Rebuilds the bottom toolbar container and the three toolbars. The argument is not used.
    void refreshDesktopParts(int);
    // Under "RunLock" (waited for without limit): the tests view, no current test, the mass scale 1.
    void closeCurrentTest();

    // ---- Building the centre pane and the bottom toolbar ----
    // Throws BaseException "operator->() NULL PTR" without centre area or bottom toolbar container.
    void rebuildForMode();
    // The parts of the normal mode for the view, not shown.
    void buildNormalParts();

    static bool isPageId(const std::wstring& id);

private:
    // ---- The main command handler's actions; a test is current where the command needs one ----
    void postTexts(const wchar_t* id, const std::wstring& text1, const std::wstring& text2 = {},
                   const std::wstring& text3 = {}, const std::wstring& text4 = {}, const std::wstring& text5 = {});
    void postPermanentError(const wchar_t* phrase);
    void showView(const wchar_t* view);
    void showTestsView();
    void showLiveView();
    void newTest(bool checkLimit);
    void renameTest();
    void openTest(bool forEditing2);
    void copyTest();
    void startTest();
    // The height-mode reset and the overall validation of a start; false (reported) when invalid.
    bool checkStart(KvTest& test);
    void startTestAndPromptForBatch();
    void askForBatch();
    void start(bool newBatch);
    void homeCheckAndStart();
    void stopTest(const std::wstring& reason);
    void browseTest();
    void openBrowsedTemplate(const std::wstring& name);

    bool modeIs(const wchar_t* mode) const { return m_mode.text() == mode; }
    void post(const wchar_t* id) const;
    // Offers a code-300 event to the page inside the centre area.
    void sendToCentreArea(const wchar_t* event);
    void enterTestBuilder();
    void enterBigView(const ZendalDataGuid& event, const wchar_t* mode, const wchar_t* content);
    void leaveBigView();
    void enterPromptMode(const wchar_t* subMode);
    void chooseOutput(const wchar_t* output, const wchar_t* subMode);
    void changeBigCenterContent(const std::wstring& command);
    void importRun();
    void openSettingsPage(const std::wstring& pageId);
    void returnToSettingsPage(const std::wstring& pageId);
    bool leaveSettingsPage(const ZendalDataGuid& event);
    void showParts();
    Window part(const std::wstring& className, const Window& container) const;

    std::int32_t m_changeCount = 0;
    ZendalDataGuid m_mode;
    ZendalDataGuid m_view;
    ZendalDataGuid m_settingsPageId;
    ZendalDataGuid m_subMode;
    Window m_centreArea;
    Window m_bottomToolbarContainer;
    Window m_topToolbar;
    Window m_centreToolbar;
    Window m_centrePane;
    Window m_bottomToolbar;
    ZendalDataGuid m_pendingOutputChoice;
    std::wstring m_savedBigCenterMode;
    std::uint32_t m_resultFormat = 0;
};

// The batch name a new batch proposes after `batch`: a trailing number raised by one (counted on its
// digit text, so no length of number overflows), else " 1" appended; empty stays empty. A name of 512
// units or more proposes from its first 511.
std::wstring ProposeNextBatchName(const std::wstring& batch);
// The archive the operator picked in "BrowseTest"; the desktop opens it on "OpenArchivePrompt".
std::wstring& ChosenArchiveFileName();

// Whether the logged-in user may edit the test; with report, a refusal posts "PermanentError" with the
// phrase of "TestAuthoringDenied" or "TestIsLocked". An empty test throws BaseException
// "operator->() NULL PTR" once the access right is granted.
bool CheckTestEditAllowed(const SmartCountedPtr<KvTest>& test, bool report);
