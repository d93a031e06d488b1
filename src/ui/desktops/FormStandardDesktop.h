#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"
#include "ZendalStateMachine.h"

#include <cstdint>
#include <string>

class KvRun;
class KvTest;

// The base of the working desktops (the vertical desktop and the setup desktop, which lay out its
// panes): every frame it takes the current test's new data into its runs and their graphs, it answers
// Enter, Escape and Ctrl+A and drags the pane borders, and its command handler answers what buttons,
// popups, test steps and the hardware post. The handler tests the command keys in one fixed order and
// offers the Coordinator's mode events in between (after "Keyboard"); a key it does not know, or one
// whose command has not landed, goes to the children. Made by the application state machine through
// createInstance; GUI thread only.
class FormStandardDesktop : public ZendalLayoutWindow {
public:
    // The five texts of a command.
    struct Texts {
        std::wstring t1;
        std::wstring t2;
        std::wstring t3;
        std::wstring t4;
        std::wstring t5;
    };

    FormStandardDesktop();
    FormStandardDesktop(int x, int y, int width, int height, std::wstring name);
    ~FormStandardDesktop() override;

    // ---- Per frame ----
    // The children's work, then the current test's runs: while it runs the one run being recorded gets
    // its graphs (ranges copied from the newest error-free run) or has them refilled; otherwise each
    // selected run without samples takes what the run loader delivered. Then the test updates its runs.
    void animate() override;

    // ---- Input ----
    // Enter, Escape, 'a' and 'A'; moves and left releases while a drag holds the mouse.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;

    // ---- Commands ----
    // Code 300 only; 6202 handled, 6200 acted on and passed as not handled, else the children's answer.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // ---- Tree and layout ----
    Window createInstance() override;
    // Re-created in the parent's size: children removed, the selected run flagged, built again, and the
    // Coordinator's big view of its mode made again.
    void relayout() override;
    // One step of the readout-height drag: the value moves by the pending step or the pointer's, held
    // between 110 and ReadoutSpaceHeight - 100 (110 wins when they cross).
    virtual void dragLayoutStartY(int x, int y);
    // One step of the statistics-height drag: down makes the view smaller, never below 32.
    virtual void dragSigmaViewHeight(int x, int y);

    // The machine of the content area; filled by the subclasses' builds.
    ZendalStateMachine& stateMachine() { return m_stateMachine; }
    bool layoutDragActive() const { return m_layoutDragActive; }
    bool heightDragActive() const { return m_heightDragActive; }
    bool sigmaDragActive() const { return m_sigmaDragActive; }

    // A command's answer that stands for the children's answer.
    static constexpr int kPassOn = -1;

private:
    using Action = int (FormStandardDesktop::*)(const Texts&);
    struct Command {
        const wchar_t* key;
        Action action;
    };
    static const Command* findCommand(const std::wstring& key, bool& afterModeEvents);
    static const Command kCommands[];
    static const Command kCommandsAfterModeEvents[];

    // Per-frame work on one run.
    void refreshRecordingRun(KvTest& test);
    void takeLoadedRun(std::int32_t k);
    // The horizontal drag's step on a pointer move.
    void dragLayoutX(int x);
    void endDrag(bool& active, int& last);
    // The stored value of the drag's settings item, and storing it with a size change.
    int dragValue() const;
    void storeDragValue(int value);
    int refresh();

    // ---- Test control (one per command; each answers 6202, 6200 or kPassOn) ----
    int disableOverloadPasswordEntered(const Texts& texts);
    int allowPainting(const Texts& texts);
    int pausePainting(const Texts& texts);
    int retractToStartOfHeightModeMove(const Texts& texts);
    int emzNow(const Texts& texts);
    int lowSpeed(const Texts& texts);
    int highSpeed(const Texts& texts);
    int pauseTest(const Texts& texts);
    int resumeTest(const Texts& texts);
    int resumeTestByStep(const Texts& texts);
    int yesNo(const Texts& texts);
    int changeDesktopLayoutStart(const Texts& texts);
    int changeDesktopLayoutStartY(const Texts& texts);
    int changeDesktopLayoutStartSigmaY(const Texts& texts);
    int removePopups(const Texts& texts);
    int newBatchHasBeenSet(const Texts& texts);
    // ---- Prompt answers ----
    int askDone(const Texts& texts);
    int askYes(const Texts& texts);
    int askNo(const Texts& texts);
    int askCancel(const Texts& texts);
    int sampleCancel(const Texts& texts);
    int answerCurrentStep(const std::wstring& answer);
    int cancelPrompt(const wchar_t* reason);
    // ---- Stops with an error and the extensometer-removal dialogue ----
    int stopTestWithError(const Texts& texts);
    int stopTestWithOverloadError(const Texts& texts);
    int stopTestWithFullStream(const Texts& texts);
    int systemPausedRemoveExtensometer(const Texts& texts);
    int systemPausedResumeOrQuit(const Texts& texts);
    int removeXtmAndFakeIt(const Texts& texts);
    int pausedResume(const Texts& texts);
    int pausedQuit(const Texts& texts);
    // ---- Scale errors ----
    int scaleErrorOccured(const Texts& texts);
    int seOk(const Texts& texts);
    int seDisable(const Texts& texts);
    // ---- Message popups ----
    int measuringFailed(const Texts& texts);
    int temporaryPopup(const Texts& texts);
    int alwaysTemporaryPopup(const Texts& texts);
    // "QuickError" and "PermanentError".
    int quickError(const Texts& texts);
    int fatalError(const Texts& texts);
    int timedMessage(const Texts& texts);
    // ---- Runs, archives, exports and printing ----
    int openArchivePrompt(const Texts& texts);
    int restoreArchive(const Texts& texts);
    int reviewArchive(const Texts& texts);
    int archiveTestAndRun(const Texts& texts);
    int browseTable(const Texts& texts);
    int exportImageFileTypeBitmap(const Texts& texts);
    int tbCopy(const Texts& texts);
    int tbCopy2(const Texts& texts);
    int tbExportRawData(const Texts& texts);
    int tbExportRawData2(const Texts& texts);
    int tbExportRun(const Texts& texts);
    int tbXml(const Texts& texts);
    int tbExportRun2(const Texts& texts);
    int tbExportRun2Xml(const Texts& texts);
    int exportExcel(const Texts& texts);
    int exportCsv(const Texts& texts);
    int exportAscii(const Texts& texts);
    int deleteRun(const Texts& texts);
    int deleteRunNoQuestions(const Texts& texts);
    int hideRun(const Texts& texts);
    int showRuns(const Texts& texts);
    int addRuns(const Texts& texts);
    int deleteAllRuns(const Texts& texts);
    int deleteAllRuns2(const Texts& texts);
    int print(const Texts& texts);
    int print2(const Texts& texts);
    // ---- Views, popups, keyboard and layout ----
    int evtDesktopUpdate(const Texts& texts);
    int gotoDroView(const Texts& texts);
    int showLoadCellInfo(const Texts& texts);
    int showExtensometerInfo(const Texts& texts);
    int showGraphInfo(const Texts& texts);
    int formHeightMode(const Texts& texts);
    int demoStage(const Texts& texts);
    int regenToolbars(const Texts& texts);
    int popupOsk(const Texts& texts);
    int keyboard(const Texts& texts);
    int mainViewSelector(const Texts& texts);
    int outputData(const Texts& texts);
    int file(const Texts& texts);
    int extraToolbar(const Texts& texts);
    int visualToolCoefs(const Texts& texts);
    int dataViewList(const Texts& texts);
    int home(const Texts& texts);

    ZendalStateMachine m_stateMachine;
    bool m_layoutDragActive = false;
    bool m_heightDragActive = false;
    bool m_sigmaDragActive = false;
    std::int32_t m_lastDragX = -1;
    std::int32_t m_lastDragY = -1;
    ZendalDataGuid m_dragKey;
    std::wstring m_dragDirection;
    std::int32_t m_pendingDragStep = 0;
};
