/*
 * Shows either the current test's results or the definition editor of one coefficient in the
 * lower-left area. The Coordinator says which view is on, and build makes the matching child.
 * Events store the wanted coefficient in a context shared by all panels, then rebuild this panel
 * or post a change of desktop; build reads that context, so it must be filled first. While the
 * panel is animated it also drives the test's run action. Leaving for the tests view goes through
 * saving the test.
 */
#include "PanelLowerLeft.h"

#include "Coordinator.h"
#include "DataStepEditorPages.h"
#include "FormTestResultsView.h"
#include "IniSettings.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "MainLog.h"
#include "ManagerPrompt.h"
#include "NimbralOSDeviceContext.h"
#include "PostEvent.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "ZendiTextManager.h"

#include <optional>
#include <set>

namespace {

using NimbralOSColors::kWhite;
constexpr NimbralOSColor kBorderGrey{192, 192, 192, 0, false};
constexpr NimbralOSColor kSteelBlue{176, 196, 222, 0, false};
constexpr int kStatusBand = 80;

void RefreshParts() {
    Coordinator::instance().refreshDesktopParts(0);
}

// The test has something to show below: shown runs, results or a run going on.
bool HasSomethingToShow() {
    if (!gKvTestPtr)
        return false;
    KvTest& test = *gKvTestPtr;
    return test.shownRunCount() > 0 || FormTestResultsView::resultsAvailable(test) || test.isRunning();
}

// Every group of the data step none of whose members shows in the results, the data view or the graph is
// shown in the results.
void ShowUnshownResultGroups(KvTest& test) {
    const std::optional<std::vector<KvCoefficientPtr>> coefficients = test.dataStepCoefficients();
    // Without a data-step coefficient list there is nothing to switch on.
    if (!coefficients)
        return;
    std::set<std::wstring> shown;
    std::set<std::wstring> groups;
    for (const KvCoefficientPtr& coefficient : *coefficients) {
        const std::wstring group = coefficient->getGroupId();
        // Coefficients without a group stay out of both sets, so the second pass leaves them as
        // they are.
        if (group.empty())
            continue;
        groups.insert(group);
        if (coefficient->isModeResults() || coefficient->isModeDataView() || coefficient->isModeGraph())
            shown.insert(group);
    }
    // A second pass is needed because the member that shows may come last in its group. If group A
    // has a hidden member and one in the graph, and group B has two hidden ones, only B's two are
    // switched to the results.
    for (const KvCoefficientPtr& coefficient : *coefficients)
        if (groups.count(coefficient->getGroupId()) && !shown.count(coefficient->getGroupId()))
            coefficient->setDisplayInResults(true);
}

// The data-step coefficient the definition context names: by its label, else by its group or id.
KvCoefficientPtr NamedCoefficient(KvDataStep& step, const PanelLowerLeft::DefinitionContext& context) {
    const KvTestStep::CoefficientList& list = *step.dataCoefficients();
    // Labels are tried over the whole list first, so a label match further down wins over an
    // earlier match by group or id.
    for (const KvCoefficientPtr& coefficient : list)
        if (coefficient->label() == context.label)
            return coefficient;
    for (const KvCoefficientPtr& coefficient : list)
        if (!context.idText.empty() && (coefficient->getGroupId() == context.idText ||
                                        coefficient->getCoefficientId().text() == context.idText))
            return coefficient;
    return {};
}

} // namespace

std::wstring TestTitleForPrompt(const std::wstring& name, int version) {
    // With the setting at 1, the name "Peel" in version 3 becomes "Peel v3"; by default the name
    // stands alone.
    if (ReadIniInt(IniFileName, L"Tests", L"VersionInTitle", L"0") == 1)
        return name + L" v" + std::to_wstring(version);
    return name;
}

PanelLowerLeft::PanelLowerLeft(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    // Called from the constructor, this runs the build of this class even for a derived one. It
    // uses the current test at once, so a test must be held before a panel is made.
    build();
}

PanelLowerLeft::~PanelLowerLeft() = default;

PanelLowerLeft::DefinitionContext& PanelLowerLeft::definitionContext() {
    // Static, so the choice outlives the panel: a panel made after the change of desktop still
    // finds the coefficient that the old one was asked for.
    static DefinitionContext context;
    return context;
}

void PanelLowerLeft::build() {
    removeAllChildren();
    KvTest& test = *gKvTestPtr.operator->();
    // A test without a file path leaves the manager prompt as it was.
    if (!test.filePath().empty()) {
        ManagerPrompt& prompt = *ManagerPrompt::instance();
        prompt.setPrompt(L"");
        prompt.prompt->fromWideString(TestTitleForPrompt(test.testName(), test.version()));
        prompt.kind = ManagerPrompt::kNoIcon;
        // Load direction 1 shows the pull icon, and every other value the push icon.
        prompt.kind = test.loadDirection() == 1 ? ManagerPrompt::kPullIcon : ManagerPrompt::kPushIcon;
    }
    const int w = width();
    const int h = height();
    if (Coordinator::instance().isCoefficientDefinitionShown()) {
        Window view;
        // The cast gives null both when there is no data step and when the step is of another
        // type; a blank white view then takes the editor's place.
        if (auto* const step = dynamic_cast<KvDataStep*>(test.findDataStep()))
            view = DataStepEditorPages::current().makeCoefficientDefinitionView(
                10, 10, w - 20, h - 20, *step, NamedCoefficient(*step, definitionContext()));
        else
            view = Window(new ZendalLayoutWindow(10, 10, w - 20, h - 20, L""));
        view->setBackgroundColour(kWhite);
        addChild(view);
        return;
    }
    // The results stop above the status band: at a height of 500 they cover 10 to 410 and the band
    // starts at 420, which leaves a gap of 10.
    const Window results(new FormTestResultsView(10, 10, w - 20, h - 100, 0));
    results->setBorderColour(kBorderGrey);
    results->setBackgroundColour(kWhite);
    addChild(results);
}

void PanelLowerLeft::animate() {
    // The run advances from here, before the children animate, so they already see the state that
    // this step left.
    if (gKvTestPtr)
        gKvTestPtr->performRunAction();
    ZendalLayoutWindow::animate();
}

void PanelLowerLeft::paintBackground(DeviceContext dc) {
    if (!HasSomethingToShow() || !Coordinator::instance().isCoefficientDefinitionShown())
        return;
    // The frames at insets 2 to 4 lie in the border of 10 that build leaves around the definition
    // view, so the view does not cover them.
    for (int inset = 2; inset <= 4; ++inset)
        dc->drawFrame(inset, inset, width() - inset, height() - inset, kSteelBlue);
}

void PanelLowerLeft::paintContent(DeviceContext dc) {
    // The counterpart of paintBackground: the status panel is drawn only with the results, since
    // the definition view fills the band's space.
    if (!HasSomethingToShow() || Coordinator::instance().isCoefficientDefinitionShown())
        return;
    gKvTestPtr->drawStatusPanel(*dc, {0, height() - kStatusBand, width(), height()});
}

void PanelLowerLeft::rebuildInPlace() {
    // Marking must come before build, or the new children would be marked for removal too.
    markChildrenForRemoval();
    updateFrame();
    build();
}

void PanelLowerLeft::leaveForTestsView() {
    KvTest& test = *gKvTestPtr;
    const std::wstring path = test.filePath();
    // The tests view is posted only after a successful save; a failure is logged, shown to the
    // operator and ends here.
    if (!SaveCurrentTest(gKvTestPtr, path, true)) {
        // The edits are still in the test: staying lets the operator try again instead of losing them.
        WriteMainLog(L"The test could not be saved on leaving its results: " + path);
        TarvishProduct::instance().postMessage(
            ZendalDataGuid(L"PermanentError"), LayoutCode::kEvent,
            ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CouldNotOutputFile")) + L"\n" + path, {},
            {}, {}, {});
        return;
    }
    PostEvent(L"Zodi-TestsView");
}

int PanelLowerLeft::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                std::wstring text3, std::wstring text4, std::wstring text5) {
    const std::wstring& id = key.text();
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                               std::move(text3), std::move(text4), std::move(text5));
    const bool hasTest = static_cast<bool>(gKvTestPtr);
    const bool running = hasTest && gKvTestPtr->isRunning();
    const bool definitionShown = Coordinator::instance().isCoefficientDefinitionShown();
    // These keys count as handled even when no test runs; only the loss of focus depends on a run.
    if (id == L"DoneWithRunningPrompt" || id == L"MeasEnter" || id == L"KeyboardEnterField") {
        if (running)
            clearFocusInTree();
        return LayoutCode::kEventHandledUsual;
    }
    if (id == L"ShowAll") {
        // Without a test the key is passed to the base class instead of being consumed.
        if (!hasTest)
            return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
        clearFocusInTree();
        ShowUnshownResultGroups(*gKvTestPtr);
        RefreshParts();
        return LayoutCode::kEventHandledUsual;
    }
    if (id == L"StopTest") {
        if (!hasTest)
            return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
        // This panel's part in stopping is only to drop the focus; it gives the test no stop
        // command here.
        clearFocusInTree();
        return LayoutCode::kEventHandledUsual;
    }
    if (id == L"Undo" || id == L"Done") {
        if (!hasTest)
            PostEvent(L"Zodi-TestsView");
        else if (!running)
            leaveForTestsView();
        return LayoutCode::kEventNotHandled;
    }
    DefinitionContext& context = definitionContext();
    if (id == L"SwitchToCoefficientDefinitionView") {
        if (!hasTest)
            return LayoutCode::kEventNotHandled;
        // The context is replaced before either path below, because both lead to a build that
        // reads it.
        context = {text1, text2, text3};
        // If the definition view is already up, only its content changes; otherwise the desktop
        // has to switch to it first.
        if (definitionShown)
            rebuildInPlace();
        else
            PostEvent(L"Zodi-CoefDefinition");
        RefreshParts();
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"ChangeCoefficientDefinitionView") {
        // Unlike the switch event above, this one never brings up the definition view: while the
        // results show, the request is dropped and the stored context stays.
        if (hasTest && definitionShown) {
            context = {text1, text2, text3};
            rebuildInPlace();
            RefreshParts();
        }
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"SwitchToTestResultsView") {
        PostEvent(L"Zodi-LEView");
        RefreshParts();
        return LayoutCode::kEventNotHandled;
    }
    if (id == L"UpdateResultsView") {
        markChildrenForRemoval();
        // An empty text3 keeps the label already chosen. A new label must be stored before build,
        // which looks the coefficient up by it.
        updateFrame();
        if (!text3.empty())
            context.label = text3;
        build();
        RefreshParts();
        return LayoutCode::kEventNotHandled;
    }
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
