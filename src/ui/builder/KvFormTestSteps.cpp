/*
 * Runs the test editor's steps page by turning event ids into changes to the current test,
 * gKvTestPtr. handleEvent looks an id up in three tables and calls one action; an id found in none
 * of them goes to the base class. The steps list's child windows are the open step's editor and,
 * over it, the coefficient picker. Many edits follow one path: store the fields in the step,
 * remove the list's children and expand the step again, after which a posted "ExpandStep" builds
 * the new editor. Saving is a chain of posted events from "Done" through the prompts to testNamed
 * or testNamedAlways, so state needed between them lives outside the page.
 */
#include "KvFormTestSteps.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DataFolder.h"
#include "KvAutomationModule.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCalcStep.h"
#include "KvDataStep.h"
#include "KvFormCoefficients.h"
#include "KvFormExpandedStep.h"
#include "KvPopupBreak.h"
#include "KvPopupBurst.h"
#include "KvPopupCycle.h"
#include "KvPopupHold.h"
#include "KvPopupMessage.h"
#include "LayoutCodes.h"
#include "MakeRgbColor.h"
#include "ManagerPrompt.h"
#include "MaterialBatchColumnSync.h"
#include "ZendiTextManager.h"
#include "PopupOpeners.h"
#include "PostEvent.h"
#include "QuorbitChannelManager.h"
#include "QuorbitFileManager.h"
#include "RunWorkers.h"
#include "ShellPrograms.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "TestDefinitionFileExtension.h"
#include "TestManager.h"
#include "TestTemplates.h"
#include "TestsSettingsManager.h"
#include "ZendalEditingLinear.h"
#include "ZendalEditingLoad.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutListWindow.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <cwchar>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// The expanded step stands this far in from the list's left edge.
constexpr int kExpandedStepLeft = 94;

// Height of the page at its latest build, 0 before the first one. It is shared by all pages, so
// the last one built decides what stepListHeight() answers.
int g_stepListHeight = 0;

// Passes all five texts on, so that the next handler in a chain gets what this one got, such as
// the typed test name in text1.
void PostTexts(const wchar_t* id, const KvFormTestSteps::Texts& texts) {
    PostEvent(id, texts.text1, texts.text2, texts.text3, texts.text4, texts.text5);
}

// Reads leading digits only: "12abc" gives 12, while an empty text gives 0. Callers that must tell
// "nothing" from 0 have to test for an empty text first, as expandStep does.
int IntOf(const std::wstring& text) {
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// The current test; without one it throws BaseException "operator->() NULL PTR".
KvTest& CurrentTest() {
    return *gKvTestPtr.operator->();
}

void Refresh() {
    Coordinator::instance().refreshDesktopParts(0);
}

// Some selected step has a selected coefficient.
bool AnySelectedCoefficient(const KvTest& test) {
    for (const KvTestStepPtr& step : test.steps())
        if (step->isSelected() && step->hasSelectedCoefficient())
            return true;
    return false;
}

// Null when the test has no data step or the step found is of another class; callers check before
// use.
KvDataStep* DataStepOf(const KvTest& test) {
    return dynamic_cast<KvDataStep*>(test.findDataStep());
}

// The step kinds the editor inserts, by the key their buttons post.
struct StepKind {
    const wchar_t* key;
    // Goes to KvTest::createStep, except for "TbCalc", whose step is built directly because it
    // needs a variable name.
    const wchar_t* className;
    // Handed to KvTest::insertStep as it stands; only "TbLoop" sets it.
    bool loop = false;
    // Handed to KvTest::insertStep as well; only "TbSample" sets it.
    bool atStart = false;
};

// A new step kind needs a row here and none in kTable, because handleEvent searches this table
// too. Keys must be unique, since the first match is taken.
constexpr StepKind kStepKinds[] = {
    {L"TbOutput", L"KvOutputStep"},
    {L"TbPreset", L"KvPresetStep"},
    {L"TbSample", L"KvSampleStep", false, true},
    {L"TbHoldLoad", L"KvHoldLoadStep"},
    {L"TbHoldDistance", L"KvHoldDistanceStep"},
    {L"TbPause", L"KvPauseStep"},
    {L"TbHoldIOLoad", L"KvHoldIOLoadStep"},
    {L"TbHoldIODistance", L"KvHoldIODistanceStep"},
    {L"TbPullToLoad", L"KvPullToLoadStep"},
    {L"TbPullToLoadAtRate", L"KvPullToLoadAtRateStep"},
    {L"TbPushToLoadAtRate", L"KvPushToLoadAtRateStep"},
    {L"TbPullToDistance", L"KvPullToDistanceStep"},
    {L"TbPullToBreak", L"KvPullToBreakStep"},
    {L"TbPullToBreakAtLoadRate", L"KvPullToBreakLoadRateStep"},
    {L"TbPushToBurstAtLoadRate", L"KvPushToBurstLoadRateStep"},
    {L"TbPullToIO", L"KvPullToIOStep"},
    {L"TbPushToLoad", L"KvPushToLoadStep"},
    {L"TbPushToDistance", L"KvPushToDistanceStep"},
    {L"TbPushToBreak", L"KvPushToBreakStep"},
    {L"TbPushToIO", L"KvPushToIOStep"},
    {L"TbGotoHome", L"KvPushToHomeStep"},
    {L"TbCycleForNumber", L"KvCycleForNumberStep"},
    {L"TbCycleForDuration", L"KvCycleForDurationStep"},
    {L"TbCycleWhileTrue", L"KvCycleWhileTrueStep"},
    {L"TbLoop", L"KvLoopTestStep", true},
    {L"TbAsk", L"KvAskStep"},
    {L"TbTell", L"KvTellStep"},
    {L"TbComment", L"KvCommentStep"},
    {L"TbCalc", L"KvCalcStep"},
    {L"TbEndTest", L"KvEndTestStep"},
    {L"TbIf", L"KvIfStep"},
    {L"TbElse", L"KvElseStep"},
    {L"TbClearRuns", L"KvClearRunsStep"},
    {L"TbExport", L"KvExportStep"},
};

// Null means the key is no step kind, which is how handleEvent tells. The result points into the
// static table, so it stays valid.
const StepKind* FindStepKind(const std::wstring& key) {
    for (const StepKind& kind : kStepKinds)
        if (key == kind.key)
            return &kind;
    return nullptr;
}

// The step-kind popups by the toolbar key that opens them.
using PopupPtr = SmartCountedPtr<LayoutTestBuilderPopup>;
// Holds a function rather than a window, so a popup exists only once its button is pressed. Its
// key needs a row in kTable as well, because handleEvent does not search kPopups.
struct PopupKind {
    const wchar_t* key;
    PopupPtr (*make)();
};

// The position and the 10 by 10 size are provisional; openStepKindPopup fits and places the popup
// before opening it.
template <class Popup> PopupPtr MakePopup() {
    return PopupPtr(new Popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10));
}

constexpr PopupKind kPopups[] = {
    {L"TbBreak", MakePopup<KvPopupBreak>},
    {L"TbBurst", MakePopup<KvPopupBurst>},
    {L"TbCycle", MakePopup<KvPopupCycle>},
    {L"TbMessage", MakePopup<KvPopupMessage>},
    {L"TbAutomationModule", MakePopup<KvAutomationModule>},
    {L"TbHold", MakePopup<KvPopupHold>},
};

// The spring template steps' shortcuts: the coefficients a key sets, and the value ("" takes text1).
struct CoefficientShortcut {
    const wchar_t* key;
    const wchar_t* first;
    // Null where the key sets a single coefficient; coefficientShortcut skips it.
    const wchar_t* second;
    const wchar_t* value;
};

// Paired keys write one value to both coefficients, so the two agree whichever key was pressed:
// "CoefOnePoint" writes "1" to CoefOnePoint and CoefTwoPoint, "CoefTwoPoint" writes "2" to both.
// "CoefEnterDistance" differs from its target: it sets CoefMeasureDistance.
constexpr CoefficientShortcut kShortcuts[] = {
    {L"CoefMeasureInitialTension", L"CoefMeasureInitialTension", nullptr, L""},
    {L"CoefMeasureSolidLength", L"CoefMeasureSolidLength", nullptr, L""},
    {L"CoefOnePoint", L"CoefOnePoint", L"CoefTwoPoint", L"1"},
    {L"CoefTwoPoint", L"CoefOnePoint", L"CoefTwoPoint", L"2"},
    {L"CoefEnterDistance", L"CoefMeasureDistance", nullptr, L""},
    {L"CoefMeasureDistance", L"CoefMeasureDistance", nullptr, L""},
    {L"CoefLoadSet", L"CoefLoadSet", L"CoefScrag", L""},
    {L"CoefScrag", L"CoefLoadSet", L"CoefScrag", L""},
    {L"CoefPreload", L"CoefPrecycle", L"CoefPreload", L""},
    {L"CoefPrecycle", L"CoefPrecycle", L"CoefPreload", L""},
};

// The test file the name would be saved as exists in the tests folder.
bool TestFileExists(const std::wstring& fileName) {
    const std::wstring path = ToAppDataPath(QuorbitFileManager::instance().pathInTestsFolder(fileName));
    std::error_code failed;
    // This overload answers false instead of throwing when the path cannot be examined; testNamed
    // then reports a failed save rather than asking about overwriting.
    return std::filesystem::exists(Vantrel::Text::ToUtf8(path), failed);
}

// Holds the name prefix and the next test number: saveTestNormally proposes a name from them and
// namedAndIncTestNo writes the number back.
auto TestsSettingsRecord() {
    return TestsSettingsManager::instance().firstRecord("TestsSettings");
}

// A typed test name that would leave the tests folder is refused where it comes in.
bool RefuseUnplainName(const std::wstring& name) {
    // True means refused and already reported, so the caller only has to return.
    if (IsPlainFileName(name))
        return false;
    PostEvent(L"PermanentError", PhraseTextOf(L"TestNameNotAvailable"));
    return true;
}

// The save went wrong: the operator is told and the test stays as it is, unsaved.
void ReportFailedSave(KvTest& test, const std::wstring& previousPath, const std::wstring& fileName) {
    // Puts back the path read before the save was tried. An empty one matters: it makes the next
    // saveTestNormally ask for a name again.
    test.setFilePath(previousPath);
    PostEvent(L"PermanentError", PhraseTextOf(L"CouldNotOutputFile") + L"\n" + fileName);
}

// The steps list over a test it keeps: the list window reads its view through a plain pointer, and the
// editor may release the current test while the list is still shown.
class StepsList : public ZendalLayoutListWindow {
public:
    // The base class is initialised before m_test, so test.get() is read before the pointer is
    // moved from. Swapping the two roles would hand the list a null view.
    StepsList(int width, int height, KvTestPtr test)
        : ZendalLayoutListWindow(0, 0, width, height, test.get()), m_test(std::move(test)) {}

private:
    KvTestPtr m_test;
};

// The editor is being left: the tests view waits in the queue (a relayout queued before the editor let
// its test go rebuilds the page after that).
bool TestsViewQueued() {
    for (const SmartCountedPtr<ZendalMessage>& message : TarvishProduct::instance().messages())
        if (message->id().text() == L"Zodi-TestsView")
            return true;
    return false;
}

// The library learns of the saved test and the tests view shows.
void AfterSave(KvTest& test) {
    // The library is refreshed before the view is asked for, so that the view can show the test
    // just saved.
    TestManager::instance().refresh(test.testName());
    PostEvent(L"Zodi-TestsView");
}

} // namespace

// ---- The event table, in its order

const KvFormTestSteps::Row KvFormTestSteps::kTable[] = {
    {L"FocusChanged", &KvFormTestSteps::focusChanged, false},
    {L"ScrollUpDownEvent", &KvFormTestSteps::scrollUpDown, false},
    {L"KbData", &KvFormTestSteps::ignore, false},
    {L"Kb123", &KvFormTestSteps::ignore, false},
    {L"KbIO", &KvFormTestSteps::ignore, false},
    {L"KbAbc", &KvFormTestSteps::showKeyboard, false},
    {L"ComboBoxUpdated", &KvFormTestSteps::comboBoxUpdated, true},
    {L"UpdateLoadFieldWithNewValue", &KvFormTestSteps::updateLoadField, false},
    {L"SaveDataFields", &KvFormTestSteps::saveDataFields, false},
    {L"EditFieldUpdated", &KvFormTestSteps::editFieldUpdated, true},
    {L"Compress", &KvFormTestSteps::collapseAndRefresh, true},
    {L"TbBreak", &KvFormTestSteps::openStepKindPopup, true},
    {L"TbBurst", &KvFormTestSteps::openStepKindPopup, true},
    {L"TbCycle", &KvFormTestSteps::openStepKindPopup, true},
    {L"TbMessage", &KvFormTestSteps::openStepKindPopup, true},
    {L"TbAutomationModule", &KvFormTestSteps::openStepKindPopup, true},
    {L"TbHold", &KvFormTestSteps::openStepKindPopup, true},
    // The step kinds come here (kStepKinds).
    {L"DeleteStep", &KvFormTestSteps::deleteStep, true},
    {L"DeteteCoef", &KvFormTestSteps::deleteCoefficient, true},
    {L"ExpandStep", &KvFormTestSteps::expandStep, true},
    {L"ExpandStepLeaveCoef", &KvFormTestSteps::expandStep, true},
    {L"CollapseStep", &KvFormTestSteps::collapseStep, false},
    {L"SelectCoeffients", &KvFormTestSteps::selectCoefficients, true},
    {L"CloseSelectCoeffients", &KvFormTestSteps::closeSelectCoefficients, true},
    // The coefficient shortcuts come here (kShortcuts).
    {L"ToggelSectionExpansion", &KvFormTestSteps::toggleSectionExpansion, true},
    {L"UpdateSelectedCoef", &KvFormTestSteps::updateSelectedCoefficient, true},
    {L"UpdateSelectedCoefLeaveCoef", &KvFormTestSteps::updateSelectedCoefficient, true},
    {L"PreloadToggleLoadDistance", &KvFormTestSteps::toggleOption, true},
    {L"PreloadScragCyclesDuration", &KvFormTestSteps::toggleOption, true},
    {L"LoadDistanceToggle", &KvFormTestSteps::loadDistanceToggle, true},
    {L"TestHasBeenNamedAndIncTestNo", &KvFormTestSteps::namedAndIncTestNo, false},
    {L"TestHasBeenNamed", &KvFormTestSteps::testNamed, true},
    {L"TestHasBeenNamedAlways", &KvFormTestSteps::testNamedAlways, true},
    {L"SaveTestNormally", &KvFormTestSteps::saveTestNormally, true},
    {L"Undo", &KvFormTestSteps::undo, false},
    {L"QuitTestEditing", &KvFormTestSteps::quitTestEditing, false},
    {L"Done", &KvFormTestSteps::done, true},
    {L"AbandonTest", &KvFormTestSteps::abandonTest, false},
    {L"DoneAndReset", &KvFormTestSteps::doneAndReset, true},
};

// ---- Construction and building

KvFormTestSteps::KvFormTestSteps() = default;

KvFormTestSteps::KvFormTestSteps(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    setBackgroundColour(MakeRgbColor(192, 192, 192));
}

KvFormTestSteps::~KvFormTestSteps() = default;

ZendalLayoutWindow::Window KvFormTestSteps::createInstance() {
    return Window(new KvFormTestSteps);
}

// Carries a name from the handler that settles it to testNamedAlways, across a queued event or a
// question to the operator. Being static, it outlives a page rebuilt in between; being returned by
// reference, it is set by plain assignment.
std::wstring& KvFormTestSteps::pendingTestName() {
    static std::wstring name;
    return name;
}

int KvFormTestSteps::stepListHeight() {
    return g_stepListHeight;
}

void KvFormTestSteps::build() {
    // Entering the editor without a test starts a blank one. While the tests view is queued none
    // is made, or leaving the editor would begin a new test.
    if (!gKvTestPtr && !TestsViewQueued())
        CreateNewBlankTest();
    // A page rebuilt while the editor is being left shows an empty list of no test.
    const KvTestPtr shown = gKvTestPtr ? gKvTestPtr : MakeCounted<KvTest>();
    // An empty file path marks a test that has not been saved, so it has no name to show yet;
    // saveTestNormally uses the same sign.
    ManagerPrompt::instance()->setPrompt(shown->filePath().empty() ? L"NewTest" : shown->testName());
    g_stepListHeight = height();
    // A second build replaces the list rather than stacking another one.
    if (m_stepList)
        m_stepList->markForRemoval();
    // The page keeps its own pointer to the list beside the one in its children, because the
    // handlers work on the list directly.
    m_stepList = SmartCountedPtr<ZendalLayoutListWindow>(new StepsList(width(), height(), shown));
    addChild(m_stepList);
}

// ---- Events

int KvFormTestSteps::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                               std::move(text3), std::move(text4), std::move(text5));
    const std::wstring& id = key.text();
    // With the picker open the list's scrolling belongs to the picker.
    const bool pickerScroll = id == L"ScrollUpDownEvent" && gKvTestPtr && gKvTestPtr->stepFormInputBlocked();
    Action action = nullptr;
    // Stays true for the step kinds, which have no flag of their own; a table row or a shortcut
    // overrides it.
    bool needsTest = true;
    // A scroll that belongs to the picker skips every lookup, so action stays null and the event
    // goes to the base class below.
    if (!pickerScroll) {
        for (const Row& row : kTable)
            if (id == row.id) {
                action = row.action;
                needsTest = row.needsTest;
            }
        if (FindStepKind(id))
            action = &KvFormTestSteps::insertStepOfKind;
        for (const CoefficientShortcut& shortcut : kShortcuts)
            if (id == shortcut.key) {
                action = &KvFormTestSteps::coefficientShortcut;
                // A shortcut may arrive without a test: coefficientShortcut checks gKvTestPtr
                // itself.
                needsTest = false;
            }
    }
    if (!action)
        return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                               std::move(text3), std::move(text4), std::move(text5));
    // A message queued before the test was released finds nothing to act on; it is not an error of the
    // main loop.
    if (needsTest && !gKvTestPtr)
        return LayoutCode::kEventNotHandled;
    const Texts texts{std::move(text1), std::move(text2), std::move(text3), std::move(text4),
                      std::move(text5)};
    (this->*action)(id, texts);
    // Reported as not handled even after an action ran, so the caller does not take the event as
    // used up.
    return LayoutCode::kEventNotHandled;
}

// ---- The steps list's children

void KvFormTestSteps::removeListChildren() {
    if (!m_stepList)
        return;
    // Takes down the open step's editor and the picker together. Marked windows can still be met
    // among the children, which is why liveListChildren and loadDistanceToggle skip them.
    m_stepList->markChildrenForRemoval();
    m_stepList->updateFrame();
}

// Normally 0 with nothing open, 1 with a step open and 2 with the picker over it; done relies on a
// count above 1 meaning the picker.
int KvFormTestSteps::liveListChildren() const {
    int live = 0;
    if (m_stepList)
        for (const Window& child : m_stepList->children())
            live += child->isMarkedForRemoval() ? 0 : 1;
    return live;
}

void KvFormTestSteps::expandAgain(int focusIndex, bool refresh) {
    if (!gKvTestPtr || !m_stepList)
        return;
    // The test is told the first visible row and the page height and answers with the row the list
    // should start at. With 12 rows an answer of 11 is used and 12 is ignored. The last argument
    // does not keep a selected result open; updateSelectedCoefficient can ask for that.
    const int firstRow = gKvTestPtr->expandSelectedStep(m_stepList->firstRow(), height(), focusIndex, false);
    // A row beyond the list leaves the list where it is.
    if (firstRow < gKvTestPtr->rowCount())
        m_stepList->setFirstRow(firstRow);
    if (refresh)
        Refresh();
}

void KvFormTestSteps::storeSelectedStepFields() {
    if (!gKvTestPtr)
        return;
    // The focus leaves both the page and the list before the step reads its editors, so no field
    // is still being edited when applyEditorValues runs. Code that needs to know which field had
    // the focus must ask before calling this.
    clearFocusInTree();
    if (m_stepList)
        m_stepList->clearFocusInTree();
    if (const KvTestStepPtr selected = gKvTestPtr->getSelectedStep())
        selected->applyEditorValues();
}

void KvFormTestSteps::reloadSelectedStepFields() {
    if (!gKvTestPtr)
        return;
    clearFocusInTree();
    if (m_stepList)
        m_stepList->clearFocusInTree();
    const KvTestStepPtr selected = gKvTestPtr->getSelectedStep();
    if (!selected)
        return;
    // The fields in the order the editor built them: the cells of the expanded sections.
    KvTestStep::CoefficientList fields;
    // Order and gaps matter, because the list has to match the fields on screen. If section 0 (two
    // rows of one column) and section 2 (one row of two columns) are expanded and section 1 is
    // not, the list holds four cells: both rows of section 0, then both columns of section 2. A
    // cell without a coefficient adds no entry.
    for (std::int32_t section = 0; section < selected->sectionCount(); ++section) {
        if (!selected->isSectionExpanded(section))
            continue;
        for (std::int32_t row = 0; row < selected->rowCount(section); ++row)
            for (std::int32_t column = 0; column < selected->columnCount(section, row); ++column)
                if (const KvCoefficientPtr field = selected->coefficientAt(section, row, column))
                    fields.push_back(field);
    }
    selected->applyValueSlotsToList(fields);
}

// ---- The table's actions

void KvFormTestSteps::focusChanged(const std::wstring&, const Texts&) {
    if (!gKvTestPtr)
        return;
    // Moving between fields stores the values at once. Unlike storeSelectedStepFields this leaves
    // the focus alone, since it is just moving to another field.
    if (const KvTestStepPtr selected = gKvTestPtr->getSelectedStep())
        selected->applyEditorValues();
}

void KvFormTestSteps::scrollUpDown(const std::wstring& id, const Texts& texts) {
    // Scrolling closes the open step, and does nothing when no step is selected. With the picker
    // open handleEvent does not call this at all.
    if (gKvTestPtr && gKvTestPtr->getSelectedStep())
        collapseAndRefresh(id, texts);
}

void KvFormTestSteps::collapseAndRefresh(const std::wstring&, const Texts&) {
    // Throws without a current test. The table guards the "Compress" event and scrollUpDown checks
    // for itself, so a new direct caller must check too.
    KvTest& test = CurrentTest();
    test.collapseSteps(true);
    test.refreshStepCoefficients();
    Refresh();
}

void KvFormTestSteps::showKeyboard(const std::wstring&, const Texts&) {
    ShowOnScreenKeyboard();
}

void KvFormTestSteps::comboBoxUpdated(const std::wstring&, const Texts&) {
    // The choice is taken into the step first, because the editor built next shows the step's
    // values.
    reloadSelectedStepFields();
    removeAndExpandAgain(-1);
}

void KvFormTestSteps::updateLoadField(const std::wstring&, const Texts&) {
    auto* const box = dynamic_cast<ZendalLayoutEditBox*>(findFocused());
    if (!box || !box->editor())
        return;
    // The kind of editor in the focused box picks the channel: 0 for a load field, 1 for a linear
    // one. Any other field keeps -1 and is left unchanged, as is the box when the channel has no
    // record.
    std::int32_t channel = -1;
    if (dynamic_cast<ZendalEditingLoad*>(box->editor().get()))
        channel = 0;
    else if (dynamic_cast<ZendalEditingLinear*>(box->editor().get()))
        channel = 1;
    if (channel < 0)
        return;
    const auto record = QuorbitChannelManager::instance().channelAt(channel);
    if (!record)
        return;
    box->editor()->setText(record->atKey(ZendalDataGuid(L"ChannelValue"))->toWideString());
    box->editor()->resetEditing();
}

void KvFormTestSteps::saveDataFields(const std::wstring&, const Texts&) {
    storeSelectedStepFields();
}

void KvFormTestSteps::editFieldUpdated(const std::wstring&, const Texts& texts) {
    // Only the label field is applied on this event; edits to other fields reach the step when the
    // focus changes or the fields are stored.
    if (texts.text1 != L"LabelId")
        return;
    if (KvDataStep* const dataStep = DataStepOf(CurrentTest()))
        dataStep->applyLabelEdit();
}

void KvFormTestSteps::openStepKindPopup(const std::wstring& id, const Texts& texts) {
    for (const PopupKind& kind : kPopups) {
        if (id != kind.key)
            continue;
        const PopupPtr popup = kind.make();
        popup->setBackgroundColour(MakeRgbColor(138, 138, 138));
        // Centred over the pressed button, 20 pixels above it.
        popup->fitToChildrenNear(10, 18, 1, std::wcstod(texts.text4.c_str(), nullptr) + 32,
                                 std::wcstod(texts.text5.c_str(), nullptr) + 1);
        OpenPopup(popup, {}, false);
        return;
    }
}

void KvFormTestSteps::insertStepOfKind(const std::wstring& id, const Texts&) {
    KvTest& test = CurrentTest();
    // Dereferenced without a check because handleEvent chooses this action only for an id
    // FindStepKind knows.
    const StepKind& kind = *FindStepKind(id);
    const bool calc = id == L"TbCalc";
    // A second sample step is not inserted: step 1 is selected instead, with painting paused
    // before the change and allowed again after it.
    if (id == L"TbSample" && test.hasSampleStep()) {
        PostEvent(L"PausePainting");
        test.refreshStepCoefficients();
        test.selectStep(1);
        Refresh();
        PostEvent(L"AllowPainting", {}, {}, {}, {}, L"Pause1");
        return;
    }
    std::wstring variable;
    KvTestStepPtr step;
    if (calc) {
        storeSelectedStepFields();
        // Taken once and used twice, for the step and for its result in the data step, so that
        // both carry the same variable.
        variable = test.nextVariableName();
        step = KvTestStepPtr(new KvCalcStep(variable));
    } else {
        step = test.createStep(kind.className);
    }
    const std::int32_t index = test.insertStep(step, height(), kind.loop, true, kind.atStart);
    // A negative index means nothing was inserted, so a calc step must not leave a result behind
    // in the data step either.
    if (index < 0)
        return;
    // The test clears its row selection before it would open the new step: the new step is selected
    // here, and its "UpdateSelectedCoef" opens it.
    if (test.stepCount() > 3 && !step->isSelected())
        test.selectStep(index);
    if (!calc)
        return;
    // The calculated value also becomes a result of the data step. Without a data step the calc
    // step is inserted alone.
    KvDataStep* const dataStep = DataStepOf(test);
    if (!dataStep)
        return;
    dataStep->setCustomizedDataCoefList(1);
    const KvCoefficientPtr result(new KvCalcDiscoveredCoefficient(variable));
    result->setDisplayModes(L"No", L"No", L"No", L"Yes");
    dataStep->appendResultCoefficient(result, true);
}

void KvFormTestSteps::deleteStep(const std::wstring&, const Texts&) {
    KvTest& test = CurrentTest();
    // The selected step goes with the steps marked on the list; one that may not go stays unmarked.
    if (const KvTestStepPtr selected = test.getSelectedStep(); selected && selected->isRemovable()) {
        // The steps are collapsed before the selected one is marked, so it is not still expanded
        // when it is removed.
        test.collapseSteps(false);
        selected->setMarked(true);
    }
    // Runs even if nothing is selected or the selected step has to stay. With steps 4 and 6 marked
    // and a removable step 5 selected, all three are marked for this call.
    test.removeMarkedSteps();
    Refresh();
}

void KvFormTestSteps::deleteCoefficient(const std::wstring&, const Texts& texts) {
    CurrentTest().removeSelectedCoefficient();
    // done then settles what is left on screen: a coefficient still selected is cleared, otherwise
    // an expanded step is collapsed.
    PostTexts(L"Done", texts);
}

void KvFormTestSteps::expandStep(const std::wstring& id, const Texts& texts) {
    // The old editor goes first, so the list never shows two. The new one takes the page width
    // less 94: a page 1000 wide gives an editor 906 wide.
    removeListChildren();
    // The test posts the editor's left edge, its top, its height and the focus index, in that order.
    const SmartCountedPtr<KvFormExpandedStep> expanded =
        KvFormExpandedStep::make(IntOf(texts.text1), IntOf(texts.text2), width() - kExpandedStepLeft,
                                 IntOf(texts.text3), id == L"ExpandStepLeaveCoef");
    if (m_stepList)
        m_stepList->addChild(expanded);
    if (gKvTestPtr)
        gKvTestPtr->setStepEditorOpen(true);
    // Tested for empty first, because IntOf would turn a missing index into 0 and move the focus
    // unasked.
    if (!texts.text4.empty())
        expanded->focusNthChild(IntOf(texts.text4));
    Refresh();
}

void KvFormTestSteps::collapseStep(const std::wstring&, const Texts&) {
    // Removes windows only; the test's own record of what is expanded is not touched here.
    removeListChildren();
    Refresh();
}

void KvFormTestSteps::selectCoefficients(const std::wstring&, const Texts&) {
    KvTest& test = CurrentTest();
    // The picker covers the whole page as a further child and the expanded step stays beneath it.
    // The flag set below makes that step refuse pointer input and leaves scrolling to the picker.
    if (m_stepList)
        m_stepList->addChild(Window(new KvFormCoefficients(0, 0, width(), height())));
    test.setStepFormInputBlocked(true);
    Refresh();
}

void KvFormTestSteps::closeSelectCoefficients(const std::wstring&, const Texts&) {
    // The expanded step is removed along with the picker, so it has to be expanded again. The flag
    // is cleared first, or the rebuilt step would still refuse presses.
    removeListChildren();
    CurrentTest().setStepFormInputBlocked(false);
    expandAgain(-1);
}

void KvFormTestSteps::coefficientShortcut(const std::wstring& id, const Texts& texts) {
    // Stored before the shortcut's value is set; afterwards, the old text in an open field could
    // overwrite it.
    storeSelectedStepFields();
    for (const CoefficientShortcut& shortcut : kShortcuts) {
        if (id != shortcut.key || !gKvTestPtr)
            continue;
        const KvTestStepPtr step = gKvTestPtr->getSelectedStep();
        // A fixed value in the table wins over text1. The step need not have both coefficients:
        // one it cannot find is skipped.
        const std::wstring value = *shortcut.value ? std::wstring(shortcut.value) : texts.text1;
        for (const wchar_t* name : {shortcut.first, shortcut.second})
            if (name)
                if (const KvCoefficientPtr coefficient = step->findCoefficient(ZendalDataGuid(name)))
                    coefficient->setValueText(value);
    }
    removeAndExpandAgain(-1);
}

void KvFormTestSteps::toggleSectionExpansion(const std::wstring&, const Texts& texts) {
    // Stored while the expanded sections are still those the editor was built with. Toggling first
    // would change the layout under the open fields.
    storeSelectedStepFields();
    removeListChildren();
    CurrentTest().getSelectedStep()->toggleSectionExpanded(IntOf(texts.text1));
    expandAgain(-1);
}

void KvFormTestSteps::updateSelectedCoefficient(const std::wstring& id, const Texts& texts) {
    // The label picks the tab the definition view opens on: the result chosen in the list, or a tab.
    if (!texts.text3.empty())
        if (KvDataStep* const dataStep = DataStepOf(CurrentTest()))
            dataStep->setCoefficientViewName(texts.text3);
    removeListChildren();
    if (!m_stepList)
        return;
    // Does what expandAgain does, but can keep the selected result open and measures by the list's
    // height. No refresh is asked for here; expandStep asks for one once the new editor is in
    // place.
    const int firstRow = CurrentTest().expandSelectedStep(m_stepList->firstRow(), m_stepList->height(), -1,
                                                          id == L"UpdateSelectedCoefLeaveCoef");
    if (firstRow < gKvTestPtr->rowCount())
        m_stepList->setFirstRow(firstRow);
}

void KvFormTestSteps::toggleOption(const std::wstring& id, const Texts&) {
    // The event id itself tells the step which option was pressed. The toggle comes before the
    // fields are stored, the reverse of coefficientShortcut.
    if (gKvTestPtr)
        if (const KvTestStepPtr selected = gKvTestPtr->getSelectedStep())
            selected->toggleButtonPressed(ZendalDataGuid(id));
    storeSelectedStepFields();
    removeAndExpandAgain(-1);
}

void KvFormTestSteps::loadDistanceToggle(const std::wstring& id, const Texts&) {
    // The focused field of the open step, so that the same field has the focus again.
    int focused = -1;
    // Read before storeSelectedStepFields, which clears the focus. An editor already marked for
    // removal is skipped, and -1 remains when no step is open.
    if (m_stepList)
        for (const Window& child : m_stepList->children())
            if (!child->isMarkedForRemoval() && dynamic_cast<KvFormExpandedStep*>(child.get()))
                focused = child->focusedChildIndex();
    if (gKvTestPtr)
        if (const KvTestStepPtr selected = gKvTestPtr->getSelectedStep())
            selected->toggleButtonPressed(ZendalDataGuid(id));
    storeSelectedStepFields();
    removeAndExpandAgain(focused);
}

// ---- Naming and saving

void KvFormTestSteps::saveTestNormally(const std::wstring&, const Texts&) {
    KvTest& test = CurrentTest();
    // A test without a path is offered the prefix joined to the next number, such as "T" and "17"
    // giving "T17". The operator's answer comes back as "TestHasBeenNamedAndIncTestNo".
    if (test.filePath().empty()) {
        const auto settings = TestsSettingsRecord();
        const std::wstring proposed =
            settings->fieldText(L"TestNamePrefix-zodi") + settings->fieldText(L"NextTestNo-zodi");
        CoordinatorHost::current().showPromptOneField(L"EnterTestName", {}, proposed, 11, 0, 24,
                                                      L"MessageDone", L"MessageCancel",
                                                      L"TestHasBeenNamedAndIncTestNo");
        return;
    }
    // A test that has a file is saved over it without a question. The name goes through
    // pendingTestName because testNamedAlways ignores its texts.
    pendingTestName() = test.testName();
    PostEvent(L"TestHasBeenNamedAlways", test.testName());
}

void KvFormTestSteps::namedAndIncTestNo(const std::wstring&, const Texts& texts) {
    const auto settings = TestsSettingsRecord();
    // Counts up once for each name given, whatever was typed: "17" becomes "18". An empty field
    // reads as 0 and becomes "1".
    const int next = IntOf(settings->fieldText(L"NextTestNo-zodi")) + 1;
    settings->setFieldText(L"NextTestNo-zodi", std::to_wstring(next));
    PostTexts(L"TestHasBeenNamed", texts);
}

void KvFormTestSteps::testNamed(const std::wstring&, const Texts& texts) {
    KvTest& test = CurrentTest();
    const std::wstring& name = texts.text1;
    if (RefuseUnplainName(name))
        return;
    // The current run is written under the new name and moved to the test's runs. Clearing it
    // afterwards keeps a second naming from adding the same run twice.
    if (const KvRunPtr run = test.currentRun()) {
        RunWorkers::current().startRunFileWriterThread(PhraseTextOf(L"SavingRun"), name, run);
        test.runs().push_back(run);
        test.setCurrentRun({});
    }
    const std::wstring fileName = name + TestDefinitionFileExtension();
    SyncMaterialBatchColumn();
    // Read before the save is tried, so that a failed or refused save can put it back.
    const std::wstring previousPath = test.filePath();
    if (SaveCurrentTest(gKvTestPtr, fileName, false)) {
        AfterSave(test);
        if (test.allStepsReady())
            PostEvent(L"RunTest");
        return;
    }
    // The save without overwriting failed. If no such file exists, the failure is a real one and
    // is reported; if one does, the name is taken and the operator is asked.
    if (!TestFileExists(fileName)) {
        ReportFailedSave(test, previousPath, fileName);
        return;
    }
    test.setFilePath(previousPath);
    // The question returns at once, so the name waits here for the answer while the test keeps its
    // old path.
    pendingTestName() = name;
    PostEvent(L"YesNo", L"TestSameNameWarning", L"MessageYes", L"MessageNo", L"TestHasBeenNamedAlways", L"");
}

void KvFormTestSteps::testNamedAlways(const std::wstring&, const Texts&) {
    KvTest& test = CurrentTest();
    const std::wstring name = pendingTestName();
    // Checked again because saveTestNormally stores the test's own name unchecked.
    if (RefuseUnplainName(name))
        return;
    const std::wstring fileName = name + TestDefinitionFileExtension();
    SyncMaterialBatchColumn();
    const std::wstring previousPath = test.filePath();
    // A save that failed keeps the test open and says so: neither the tests view nor a run follows.
    if (!SaveCurrentTest(gKvTestPtr, fileName, true)) {
        ReportFailedSave(test, previousPath, fileName);
        return;
    }
    AfterSave(test);
    // "RunTest" is only queued at this point, so the test has to stay current for it. Otherwise it
    // is released, and the queued tests view keeps build from starting a blank one.
    if (test.allStepsReady())
        PostEvent(L"RunTest");
    else
        gKvTestPtr.reset();
}

// ---- Leaving the editor

void KvFormTestSteps::done(const std::wstring&, const Texts&) {
    KvTest& test = CurrentTest();
    // Each press of Done closes one layer: the picker, then a selected coefficient, then the
    // expanded step, and only then the editor.
    if (liveListChildren() > 1) {
        // The picker lies over the expanded step: it closes and the step is built again.
        test.setStepFormInputBlocked(false);
        removeListChildren();
        expandAgain(-1, false);
        return;
    }
    if (test.stepExpanded()) {
        if (AnySelectedCoefficient(test))
            test.clearSelectedCoefficients();
        else
            test.collapseSteps(false);
        return;
    }
    // Three steps or fewer are left without a question and the test is released; a fourth step
    // brings the save prompt. insertStepOfKind uses the same limit.
    if (test.stepCount() <= 3) {
        gKvTestPtr.reset();
        PostEvent(L"Zodi-TestsView");
        return;
    }
    // A sample step and height mode exclude each other, so the editor stays open until one of them
    // is changed.
    if (test.hasSampleStep() && test.isHeightMode()) {
        PostEvent(L"PermanentError", PhraseTextOf(L"NoStressStrainHeightMode"));
        return;
    }
    PostEvent(L"YesNo", L"SaveTestChanges", L"MessageSave", L"MessageAbandon", L"SaveTestNormally",
              L"AbandonTest");
}

void KvFormTestSteps::abandonTest(const std::wstring&, const Texts&) {
    // The list on screen keeps its own pointer, so the test stays alive until that list goes.
    gKvTestPtr.reset();
    PostEvent(L"Zodi-TestsView");
}

void KvFormTestSteps::doneAndReset(const std::wstring&, const Texts&) {
    // Set before "Done" is posted, so the flag is already in place when done runs.
    CurrentTest().setDataViewColumnsNeedRebuild(true);
    PostEvent(L"Done");
}

void KvFormTestSteps::undo(const std::wstring&, const Texts&) {
    // Nothing is undone here: the operator is asked first, and a yes posts "QuitTestEditing".
    PostEvent(L"YesNo", L"AbandonTests", L"MessageYes", L"MessageNo", L"QuitTestEditing", L"");
}

void KvFormTestSteps::quitTestEditing(const std::wstring&, const Texts&) {
    // The tests view is queued ahead of "QuitTestEditing2". The test is not released in this
    // handler.
    PostEvent(L"Zodi-TestsView");
    PostEvent(L"QuitTestEditing2", {}, {}, {}, {}, L"Pause1");
}
