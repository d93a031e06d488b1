/*
 * Runs the main desktop window: it turns named events into actions, keeps run graphs up to date on
 * each frame, and lets the operator drag the borders between panes. handleEvent() finds a key in
 * two tables, one tested before the Coordinator's mode handlers and one after. Border drags begin
 * with such events, continue in handleInput() while the mouse is captured, and end in endDrag();
 * the sizes themselves live as text fields of the current desktop, not in this class. A new size
 * takes effect through a posted event or a direct relayout().
 */
#include "FormStandardDesktop.h"

#include "Coordinator.h"
#include "DesktopManager.h"
#include "DesktopSettings.h"
#include "GraphKindTables.h"
#include "HeldNotice.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "PostEvent.h"
#include "ReadoutSpaceHeight.h"
#include "RequestRedraw.h"
#include "RunViewsAccess.h"
#include "TarvishProduct.h"
#include "ZendalDataUnicodeString.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;
// Limits of a horizontal drag. The wide pair applies when the drag direction is "1", the narrow
// pair for other directions.
constexpr int kWideMinimum = 312;
constexpr int kWideMaximum = 600;
constexpr int kNarrowMinimum = 100;
constexpr int kNarrowMaximum = 250;
// Smallest value a readout height drag can store, even when the space would call for less.
constexpr int kReadoutMinimum = 110;
// Pixels of the readout space kept free below the dragged height: with 500 available, the height
// stops at 400.
constexpr int kReadoutBelowSpace = 100;
// Smallest sigma view height; this drag sets no upper limit.
constexpr int kSigmaMinimum = 32;

// Every plot kind of the test's graph views once, in first-seen order.
std::vector<std::int32_t> DistinctPlotKinds(const KvTest& test) {
    // Views with kinds {1, 2} and {2, 3} give 1, 2, 3. The order matters: refreshRecordingRun()
    // adds graphs in it and pairs them by position with those of an earlier run.
    std::vector<std::int32_t> kinds;
    for (const KvGraphView& view : test.graphViews())
        for (const std::int32_t kind : view.graphKinds)
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
    return kinds;
}

// The newest run whose error flag is clear.
KvRunPtr NewestErrorFreeRun(const KvTest& test) {
    // Searched from the back, skipping empty entries; the result is empty when no run qualifies.
    // It can be the run now being recorded, which the caller has to rule out.
    const std::vector<KvRunPtr>& runs = test.runs();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (*run && !(*run)->error())
            return *run;
    return {};
}

} // namespace

// These keys act without asking the Coordinator's mode handlers first. The null row at the end
// stops the loop in findCommand(), so new entries go above it. Several keys may share one action,
// as "TbExportRun" and "TbCSV" do.
const FormStandardDesktop::Command FormStandardDesktop::kCommands[] = {
    {L"DisableOverloadPasswordEntered", &FormStandardDesktop::disableOverloadPasswordEntered},
    {L"AllowPainting", &FormStandardDesktop::allowPainting},
    {L"PausePainting", &FormStandardDesktop::pausePainting},
    {L"OpenArchivePrompt", &FormStandardDesktop::openArchivePrompt},
    {L"RestoreArchive", &FormStandardDesktop::restoreArchive},
    {L"ReviewArchive", &FormStandardDesktop::reviewArchive},
    {L"ArchiveTestAndRun", &FormStandardDesktop::archiveTestAndRun},
    {L"BrowseTable", &FormStandardDesktop::browseTable},
    {L"RetractToStartOfHeightModeMove", &FormStandardDesktop::retractToStartOfHeightModeMove},
    {L"EMZNow", &FormStandardDesktop::emzNow},
    {L"LowSpeed", &FormStandardDesktop::lowSpeed},
    {L"HighSpeed", &FormStandardDesktop::highSpeed},
    {L"PauseTest", &FormStandardDesktop::pauseTest},
    {L"ResumeTest", &FormStandardDesktop::resumeTest},
    {L"ResumeTestByStep", &FormStandardDesktop::resumeTestByStep},
    {L"EvtDesktopUpdate", &FormStandardDesktop::evtDesktopUpdate},
    {L"ExportImageFileTypeBitmap", &FormStandardDesktop::exportImageFileTypeBitmap},
    {L"TbCopy", &FormStandardDesktop::tbCopy},
    {L"TbCopy2", &FormStandardDesktop::tbCopy2},
    {L"TbExportRawData", &FormStandardDesktop::tbExportRawData},
    {L"TbExportRawData2", &FormStandardDesktop::tbExportRawData2},
    {L"TbExportRun", &FormStandardDesktop::tbExportRun},
    {L"TbCSV", &FormStandardDesktop::tbExportRun},
    {L"TbXML", &FormStandardDesktop::tbXml},
    {L"TbExportRun2Xml", &FormStandardDesktop::tbExportRun2Xml},
    {L"TbExportRun2", &FormStandardDesktop::tbExportRun2},
    {L"DeleteRun", &FormStandardDesktop::deleteRun},
    {L"DeleteRunNoQuestions", &FormStandardDesktop::deleteRunNoQuestions},
    {L"HideRun", &FormStandardDesktop::hideRun},
    {L"ShowRuns", &FormStandardDesktop::showRuns},
    {L"AddRuns", &FormStandardDesktop::addRuns},
    {L"DeleteAllRuns", &FormStandardDesktop::deleteAllRuns},
    {L"DeleteAllRuns2", &FormStandardDesktop::deleteAllRuns2},
    {L"GotoDroView", &FormStandardDesktop::gotoDroView},
    {L"ShowLoadCellInfo", &FormStandardDesktop::showLoadCellInfo},
    {L"ShowExtensometerInfo", &FormStandardDesktop::showExtensometerInfo},
    {L"ShowGraphInfo", &FormStandardDesktop::showGraphInfo},
    {L"FormHeightMode", &FormStandardDesktop::formHeightMode},
    {L"YesNo", &FormStandardDesktop::yesNo},
    {L"DemoStage", &FormStandardDesktop::demoStage},
    {L"RegenToolbars", &FormStandardDesktop::regenToolbars},
    {L"PopupOSK", &FormStandardDesktop::popupOsk},
    {L"Keyboard", &FormStandardDesktop::keyboard},
    {nullptr, nullptr},
};

// Tested only when the Coordinator's mode handlers did not take the message.
const FormStandardDesktop::Command FormStandardDesktop::kCommandsAfterModeEvents[] = {
    {L"ChangeDesktopLayoutStart", &FormStandardDesktop::changeDesktopLayoutStart},
    {L"ChangeDesktopLayoutStartY", &FormStandardDesktop::changeDesktopLayoutStartY},
    {L"ChangeDesktopLayoutStartSigmaY", &FormStandardDesktop::changeDesktopLayoutStartSigmaY},
    {L"ExportExcel", &FormStandardDesktop::exportExcel},
    {L"RemovePopups", &FormStandardDesktop::removePopups},
    {L"ExportCSV", &FormStandardDesktop::exportCsv},
    {L"ExportAscii", &FormStandardDesktop::exportAscii},
    {L"Print", &FormStandardDesktop::print},
    {L"Print2", &FormStandardDesktop::print2},
    {L"MainViewSelector", &FormStandardDesktop::mainViewSelector},
    {L"MeasuringFailed", &FormStandardDesktop::measuringFailed},
    {L"AskDone", &FormStandardDesktop::askDone},
    {L"AskLogin", &FormStandardDesktop::askDone},
    {L"AskCancel", &FormStandardDesktop::askCancel},
    {L"AskYes", &FormStandardDesktop::askYes},
    {L"AskNo", &FormStandardDesktop::askNo},
    {L"SampleDone", &FormStandardDesktop::askDone},
    {L"SampleCancel", &FormStandardDesktop::sampleCancel},
    {L"NewBatchHasBeenSet", &FormStandardDesktop::newBatchHasBeenSet},
    {L"TemporaryPopup", &FormStandardDesktop::temporaryPopup},
    {L"QuickError", &FormStandardDesktop::quickError},
    {L"StopTestWithError", &FormStandardDesktop::stopTestWithError},
    {L"SystemPausedRemoveExtensometer", &FormStandardDesktop::systemPausedRemoveExtensometer},
    {L"SystemPausedResumeOrQuit", &FormStandardDesktop::systemPausedResumeOrQuit},
    {L"RemoveXtmAndFakeIt", &FormStandardDesktop::removeXtmAndFakeIt},
    {L"PausedResume", &FormStandardDesktop::pausedResume},
    {L"PausedQuit", &FormStandardDesktop::pausedQuit},
    {L"StopTestWithOverloadError", &FormStandardDesktop::stopTestWithOverloadError},
    {L"StopTestWithFullStream", &FormStandardDesktop::stopTestWithFullStream},
    {L"TimedMessage", &FormStandardDesktop::timedMessage},
    {L"PermanentError", &FormStandardDesktop::quickError},
    {L"FatalError", &FormStandardDesktop::fatalError},
    {L"ScaleErrorOccured", &FormStandardDesktop::scaleErrorOccured},
    {L"SEOk", &FormStandardDesktop::seOk},
    {L"SEDisable", &FormStandardDesktop::seDisable},
    {L"AlwaysTemporaryPopup", &FormStandardDesktop::alwaysTemporaryPopup},
    {L"OutputData", &FormStandardDesktop::outputData},
    {L"File", &FormStandardDesktop::file},
    {L"ExtraToolbar", &FormStandardDesktop::extraToolbar},
    {L"VisualToolCoefs", &FormStandardDesktop::visualToolCoefs},
    {L"Home", &FormStandardDesktop::home},
    {L"SysModeChange", &FormStandardDesktop::regenToolbars},
    {L"DataViewList", &FormStandardDesktop::dataViewList},
    {nullptr, nullptr},
};

FormStandardDesktop::FormStandardDesktop() = default;

FormStandardDesktop::FormStandardDesktop(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormStandardDesktop::~FormStandardDesktop() = default;

// ---- command dispatch

const FormStandardDesktop::Command* FormStandardDesktop::findCommand(const std::wstring& key, bool& afterModeEvents) {
    struct Found {
        const Command* command;
        bool afterModeEvents;
    };
    // Built once, on the first lookup. emplace() keeps the entry already there, so a key listed
    // twice resolves to its first row, and one in both tables to the row in kCommands. The stored
    // pointers refer to the static tables and stay valid.
    static const std::unordered_map<std::wstring, Found> byKey = [] {
        std::unordered_map<std::wstring, Found> table;
        for (const Command* command = kCommands; command->key; ++command)
            table.emplace(command->key, Found{command, false});
        for (const Command* command = kCommandsAfterModeEvents; command->key; ++command)
            table.emplace(command->key, Found{command, true});
        return table;
    }();
    const auto found = byKey.find(key);
    if (found == byKey.end()) {
        // An unknown key is reported as a late one, so that the mode handlers still get to see it
        // before the base class does.
        afterModeEvents = true;
        return nullptr;
    }
    afterModeEvents = found->second.afterModeEvents;
    return found->second.command;
}

int FormStandardDesktop::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                     std::wstring text3, std::wstring text4, std::wstring text5) {
    // Hands the event to the base class. The texts are copied, not moved, because an action may
    // read them first and still ask for the event to be passed on afterwards.
    const auto passOn = [&] { return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5); };
    if (code != LayoutCode::kEvent)
        return passOn();
    bool afterModeEvents = false;
    const Command* const command = findCommand(key.text(), afterModeEvents);
    // When a mode handler takes the event, the desktop's own action is skipped, but the base class
    // still sees it. Keys of the first table never get here, as the flag is false for them.
    if (afterModeEvents && Coordinator::instance().routeEvent(key, text1))
        return passOn();
    if (!command || !command->action)
        return passOn();
    const Texts texts{text1, text2, text3, text4, text5};
    const int result = (this->*command->action)(texts);
    // kPassOn is the action's way of saying that the base class should have the event as well;
    // other results go back to the caller unchanged.
    return result == kPassOn ? passOn() : result;
}

int FormStandardDesktop::refresh() {
    Coordinator::instance().refreshDesktopParts(0);
    return LayoutCode::kEventHandledUsual;
}

// ---- per frame

void FormStandardDesktop::animate() {
    ZendalLayoutWindow::animate();
    // Comes before the check for a test, so that due notices also close while no test is loaded.
    HeldNotice::closeDue(OSMainAccess::milliseconds());
    if (!gKvTestPtr)
        return;
    KvTest& test = *gKvTestPtr;
    // Either the run being recorded is refreshed or finished loads are picked up, never both in
    // one frame.
    if (test.isRunning()) {
        refreshRecordingRun(test);
    } else {
        // With three runs selected, k goes 0, 1, 2: 0 is the main selected run, the others come
        // from the multiple selection.
        const std::int32_t selected = RunViewsAccess::current().countSelectedRuns();
        for (std::int32_t k = 0; k < selected; ++k)
            takeLoadedRun(k);
    }
    // Last, so that it works on the graphs and flags set above in the same frame.
    test.updateRuns();
}

void FormStandardDesktop::refreshRecordingRun(KvTest& test) {
    // The run being recorded, never a stored run still selected from before.
    const KvRunPtr run = test.currentRun();
    if (!run)
        return;
    const std::int32_t direction = test.loadDirection();
    // The first frames of a recording create the graphs, later ones extend them. If no kind yields
    // a graph, the list stays empty and creation is tried again on the next frame.
    if (run->graphs().empty()) {
        const KvRunPtr model = NewestErrorFreeRun(test);
        std::size_t position = 0;
        for (const std::int32_t kind : DistinctPlotKinds(test)) {
            // addGraph() is judged by the list's size: no growth means the kind gave no graph.
            // position then stays put. If the second of three kinds adds nothing, the third
            // becomes graph 1 and is paired with graph 1 of the model run.
            const std::size_t before = run->graphs().size();
            run->addGraph(direction, kind);
            if (run->graphs().size() == before)
                continue;
            // Starts the new graph with the axis range of the earlier run. The recording run may
            // itself be the newest without an error, and copying from itself would bring nothing,
            // hence the comparison.
            if (model && model != run && position < model->graphs().size() && model->graphs()[position])
                run->graphs().back()->copyPlotRange(*model->graphs()[position]);
            ++position;
        }
    } else {
        // The plot range is widened only when updateGraph() reports true for that graph.
        for (const RunGraphPtr& graph : run->graphs())
            if (graph && run->updateGraph(direction, graph))
                GraphWidenToData(graph);
    }
    // Set on every frame of the recording, whether or not a graph changed.
    run->setNeedsResults(true);
    test.flagAllRunsChanged();
}

// Takes over the samples of one selected run once its loader is done. This is called on every
// frame, so the check for existing samples is what keeps a run from being taken twice; runs still
// loading are simply tried again next time.
void FormStandardDesktop::takeLoadedRun(std::int32_t k) {
    RunViewsAccess& runs = RunViewsAccess::current();
    const KvRunPtr run = k == 0 ? runs.selectedRun() : runs.nthMultiSelectedRun(k);
    // Load state 3: the run loader has delivered the run's samples.
    if (!run || run->hasSamples() || run->loadState() != 3)
        return;
    run->takeLoadedData();
    // New data: the graph pane plots the loaded graphs at the next tick.
    if (gKvTestPtr)
        gKvTestPtr->setGraphsDirty(true);
}

// ---- input

bool FormStandardDesktop::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() == ZendalLayoutEvent::kCharacter) {
        const char16_t character = event.character();
        // The letter is accepted with or without Ctrl; handleInput() checks for that key itself.
        return character == kEnter || character == kEscape || character == u'a' || character == u'A';
    }
    // A left press is not accepted: drags are started by the ChangeDesktopLayoutStart events, and
    // only their moves and release matter here.
    if (event.kind() != ZendalLayoutEvent::kPointerMove && event.kind() != ZendalLayoutEvent::kLeftUp)
        return false;
    // Both conditions are needed: without capture the moves belong to other windows, and without
    // an active drag there is no field to change.
    return hasMouseCapture() && (m_layoutDragActive || m_heightDragActive || m_sigmaDragActive);
}

bool FormStandardDesktop::handleInput(ZendalLayoutEvent event, int*) {
    const bool character = event.kind() == ZendalLayoutEvent::kCharacter;
    if (character && event.character() == kEnter) {
        PlayButtonPressSound();
        PostEvent(L"KeyboardEnterField");
        return true;
    }
    if (character && event.character() == kEscape) {
        PlayButtonPressSound();
        PostEvent(L"Cancel");
        return true;
    }
    // A plain "a" without Ctrl falls through to the end, where it only causes a redraw and returns
    // false.
    if (character && (event.character() == u'a' || event.character() == u'A') &&
        OSMainAccess::current()->isControlDown()) {
        PostEvent(L"ZodiSelectAll");
        return true;
    }
    const bool move = event.kind() == ZendalLayoutEvent::kPointerMove;
    const bool release = event.kind() == ZendalLayoutEvent::kLeftUp;
    if (m_layoutDragActive) {
        if (move)
            dragLayoutX(event.x());
        else if (release)
            endDrag(m_layoutDragActive, m_lastDragX);
    }
    if (m_heightDragActive) {
        if (move)
            dragLayoutStartY(event.x(), event.y());
        else if (release)
            endDrag(m_heightDragActive, m_lastDragY);
    }
    if (m_sigmaDragActive) {
        if (move)
            dragSigmaViewHeight(event.x(), event.y());
        else if (release)
            endDrag(m_sigmaDragActive, m_lastDragY);
    }
    RequestRedraw();
    return false;
}

// Shared by the three kinds of drag, which pass in their own flag and last position. -1 marks "no
// position yet", so the next drag starts from its own first move.
void FormStandardDesktop::endDrag(bool& active, int& last) {
    releaseMouse();
    active = false;
    last = -1;
    m_dragKey = ZendalDataGuid();
    m_dragDirection.clear();
}

// The current size is read back from the desktop's field on every step, so the drag continues from
// the limited value that was last stored.
int FormStandardDesktop::dragValue() const {
    return ZendalDataUnicodeString(DesktopManager::instance().desktop()->fieldText(m_dragKey)).toInt();
}

void FormStandardDesktop::storeDragValue(int value) {
    DesktopManager::instance().desktop()->setFieldText(m_dragKey, std::to_wstring(value));
}

// Changes the width field named by m_dragKey by the pointer's horizontal move. With the last
// position 400 and the pointer now at 415, a width of 500 grows to 515 in direction "1"; otherwise
// 200 shrinks to 185, because that pane lies on the other side of the border.
void FormStandardDesktop::dragLayoutX(int x) {
    // The first move only records where the pointer is, so the border does not jump when the drag
    // starts.
    if (m_lastDragX == -1) {
        m_lastDragX = x;
        return;
    }
    const int dx = x - m_lastDragX;
    const bool rightGrows = m_dragDirection == L"1";
    int value = dragValue() + (rightGrows ? dx : -dx);
    // The position follows the pointer even when the width is held at a limit, so moving back
    // changes the width at once rather than after the overshoot is made up.
    m_lastDragX += dx;
    value = rightGrows ? std::clamp(value, kWideMinimum, kWideMaximum) : std::clamp(value, kNarrowMinimum, kNarrowMaximum);
    storeDragValue(value);
    PostEvent(L"sizeChangedEvent", {}, {}, {}, {}, L"Pause1");
}

// ---- vertical drags

namespace {

// The step of a vertical drag: the pending step once, else the pointer's move since the last one.
int VerticalDragStep(int& pendingStep, int& lastY, int y) {
    // Trace with a pending step of 5: the first call returns 5 and leaves lastY at -1; a move to y
    // 300 records 300 and returns 0; a move to 308 returns 8. The caller then advances lastY, as
    // this function does not.
    if (pendingStep != 0) {
        const int step = std::exchange(pendingStep, 0);
        lastY = -1;
        return step;
    }
    if (lastY == -1) {
        lastY = y;
        return 0;
    }
    return y - lastY;
}

void PostDataViewWhenShown() {
    // Only the two modes that include the data view need it posted again while the border moves.
    const std::wstring mode = DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(L"BigCenterMode"));
    if (mode == L"DataView" || mode == L"DataAndSigmaView")
        PostEvent(L"DataView");
}

} // namespace

void FormStandardDesktop::dragLayoutStartY(int, int y) {
    const int step = VerticalDragStep(m_pendingDragStep, m_lastDragY, y);
    PostDataViewWhenShown();
    int value = dragValue() + step;
    // After the pending step there is no pointer position yet. Adding the step to -1 would make a
    // false one: -1 + 5 = 4, and the next move to 300 would then count as 296 pixels.
    if (m_lastDragY != -1)
        m_lastDragY += step;
    // The floor wins when the readout has less than 210 pixels.
    value = std::max(std::min(value, ReadoutSpaceHeight() - kReadoutBelowSpace), kReadoutMinimum);
    storeDragValue(value);
    PostEvent(L"sizeChangedEvent", {}, {}, {}, {}, L"Pause1");
}

void FormStandardDesktop::dragSigmaViewHeight(int, int y) {
    const int step = VerticalDragStep(m_pendingDragStep, m_lastDragY, y);
    PostDataViewWhenShown();
    // Subtracted, since the sigma view grows upwards: a move of 8 pixels down turns a height of
    // 200 into 192.
    int value = dragValue() - step;
    if (m_lastDragY != -1)
        m_lastDragY += step;
    storeDragValue(std::max(value, kSigmaMinimum));
    // This drag lays the desktop out directly on each step, where the other two post
    // "sizeChangedEvent".
    relayout();
}

// Begins a horizontal drag: the first text names the desktop field that holds the width, the
// second the direction. The capture is required, because acceptsPointerEvent() refuses moves
// without it.
int FormStandardDesktop::changeDesktopLayoutStart(const Texts& texts) {
    m_layoutDragActive = true;
    m_lastDragX = -1;
    m_dragKey = ZendalDataGuid(texts.t1);
    m_dragDirection = texts.t2;
    captureMouse();
    return LayoutCode::kEventNotHandled;
}

namespace {

// The third text's whole number; 0 or no number moves by 1.
int FirstDragStep(const std::wstring& text) {
    const int step = ZendalDataUnicodeString(text).toInt();
    return step == 0 ? 1 : step;
}

} // namespace

int FormStandardDesktop::changeDesktopLayoutStartY(const Texts& texts) {
    m_heightDragActive = true;
    // The two vertical drags share the last position, the field key and the pending step, so
    // starting one has to switch the other off.
    m_sigmaDragActive = false;
    m_lastDragY = -1;
    m_dragKey = ZendalDataGuid(texts.t1);
    m_dragDirection = texts.t2;
    captureMouse();
    m_pendingDragStep = FirstDragStep(texts.t3);
    // Applies the first step straight away. The zeros are never read as a position, because
    // FirstDragStep() does not return 0 and a pending step is used before the pointer is looked
    // at.
    dragLayoutStartY(0, 0);
    return LayoutCode::kEventNotHandled;
}

// Same start as for the readout height, but a positive first step makes the sigma view smaller,
// and the desktop is laid out again before this returns.
int FormStandardDesktop::changeDesktopLayoutStartSigmaY(const Texts& texts) {
    m_sigmaDragActive = true;
    m_heightDragActive = false;
    m_lastDragY = -1;
    m_dragKey = ZendalDataGuid(texts.t1);
    m_dragDirection = texts.t2;
    captureMouse();
    // Must be set before the call below; with nothing pending, that call would record 0 as the
    // pointer's position.
    m_pendingDragStep = FirstDragStep(texts.t3);
    dragSigmaViewHeight(0, 0);
    return LayoutCode::kEventNotHandled;
}

// ---- tree and layout

ZendalLayoutWindow::Window FormStandardDesktop::createInstance() {
    return Window(new FormStandardDesktop());
}

// Rebuilds the desktop's contents for the current size. The old children are marked before build()
// adds the new ones; marking afterwards would mark the new ones too.
void FormStandardDesktop::relayout() {
    markChildrenForRemoval();
    updateFrame();
    // Takes the host's size before building, so that the children are placed for it. Without a
    // parent the desktop keeps the size it has.
    if (ZendalLayoutWindow* const host = parent())
        setSize(host->width(), host->height());
    FlagSelectedRunChanged();
    build();
    // Comes after build(), so that the Coordinator works on the new children rather than those
    // marked for removal.
    Coordinator::instance().rebuildForMode();
}
