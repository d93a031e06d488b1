// The graph pane's named events: the graph toolbar's tool buttons, the annotation commands, and every
// other event handed to the active view's graph windows.
#include "MainViewGraphs.h"

#include "ApplicationMessagePoster.h"
#include "GraphToolState.h"
#include "GraphWindow.h"
#include "RunViewsAccess.h"
#include "StepListHost.h"

namespace {

// One toolbar button. handleToolId compares the id with the event's text and uses the first row
// that matches.
struct ToolButton {
    const wchar_t* id;
    // Sent with "SwitchToCoefficientDefinitionView".
    const wchar_t* definitionText;
    std::int32_t code;
    // A second press is the one that finds this code chosen.
    std::int32_t secondPressCode;
};

// The group buttons ("TbPoint", "TbSlope", "TbPeakOrValley", "TbMinMaxAvg") choose their family's first
// tool.
constexpr ToolButton kToolButtons[] = {
    {L"TbMarkupText", L"TbMarkupText", 18, 18},
    {L"TbFormula", L"TbFormula", 23, 23},
    {L"TbPoint", L"TbPointLimit", 1, 1},
    {L"TbPointLimit", L"TbPointLimit", 1, 1},
    {L"TbPointSlopeIntersection", L"TbPointSlopeIntersection", 3, 3},
    {L"TbPointOffsetYield", L"TbPointOffsetYield", 2, 2},
    {L"TbSlope", L"TbSlopeFit", 6, 6},
    {L"TbSlopeTangent", L"TbSlopeTangent", 4, 4},
    {L"TbSlopeFit", L"TbSlopeFit", 6, 6},
    {L"TbSlopeTwoPoint", L"TbSlopeTwoPoint", 5, 5},
    {L"TbPeakOrValley", L"TbPeakOrValley", 7, 7},
    {L"TbSinglePeak", L"TbPeak", 7, 7},
    {L"TbAveragePeaksOrValleys", L"TbAveragePeaksOrValleys", 8, 8},
    {L"TbCountPeaksOrValleys", L"TbCountPeaksOrValleys", 9, 9},
    {L"TbMinMax", L"TbMinMax", 10, 10},
    {L"TbMinMaxAvg", L"TbMinMaxAvg", 10, 11},
    {L"TbAverage", L"TbAverage", 11, 11},
    {L"TbEnvelope", L"TbEnvelope", 24, 24},
    {L"TbWork", L"TbWork", 12, 12},
    {L"TbDelta", L"TbDelta", 13, 13},
    {L"TbBreakTool", L"TbBreakTool", 14, 14},
    {L"TbBreakDrop", L"TbBreakDrop", 15, 15},
    {L"TbBreakRate", L"TbBreakRate", 17, 17},
    {L"TbMinMultiRun", L"TbMinMultiRun", 19, 19},
    {L"TbMaxMultiRun", L"TbMaxMultiRun", 20, 20},
    {L"TbAvgMultiRun", L"TbAvgMultiRun", 21, 21},
    {L"TbDeltaMultiRun", L"TbDeltaMultiRun", 22, 22},
};

// The one tool that needs a further message, "CreateVisualTool", when it is chosen.
constexpr std::int32_t kFormulaCode = 23;

// Sends the id as an application message, the same code under which handleNamedEvent compares ids.
// "DeselectAllAnnotations" is one it answers itself.
void Post(const wchar_t* id, const std::wstring& text1 = {}) {
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage,
                                                     text1, {}, {}, {}, {});
}

// The graph windows of the active view; none without a current test, a selected run or the window.
std::vector<SmartCountedPtr<GraphWindow>> ActiveGraphWindows(bool needsSelectedRun) {
    // With the argument false, a current test and its active view window are enough.
    if (!gKvTestPtr || (needsSelectedRun && !RunViewsAccess::current().selectedRun()))
        return {};
    return MainViewGraphs::graphWindowsOf(MainViewGraphs::activeViewWindow());
}

// The command acts on the current test's annotation list once for each graph window, as each window
// would.
void ForEachActiveGraphWindow(bool needsSelectedRun, void (*command)()) {
    // The number of windows is taken once, before the first command runs. With four windows the
    // command runs four times on the same list, so it must tolerate repetition; with no window it
    // does not run at all.
    for (std::size_t count = ActiveGraphWindows(needsSelectedRun).size(); count > 0; --count)
        command();
}

} // namespace

int MainViewGraphs::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                std::wstring text3, std::wstring text4, std::wstring text5) {
    return handleNamedEvent(key, code, text1, text2, text3, text4, text5);
}

int MainViewGraphs::handleToolId(const std::wstring& id) {
    for (const ToolButton& button : kToolButtons) {
        if (id != button.id)
            continue;
        // Both messages go out on every press, also on the one that switches the tool off, with
        // the deselection ahead of the change of view.
        Post(L"DeselectAllAnnotations");
        Post(L"SwitchToCoefficientDefinitionView", button.definitionText);
        GraphToolState& tools = GraphToolState::current();
        // "TbSlope" and "TbSlopeFit" share code 6, so pressing either while 6 is chosen sets the
        // tool back to 0 and ends the definition. With another tool chosen, the press switches
        // straight to 6.
        if (tools.graphToolKind() == button.secondPressCode) {
            tools.setGraphToolKind(0);
            Post(L"DoneCoefDefinition");
        } else {
            tools.setGraphToolKind(button.code);
            if (button.code == kFormulaCode)
                Post(L"CreateVisualTool");
        }
        StepListHost::current().refreshDesktopParts();
        // Here this value tells handleNamedEvent that the id was recognised. Passed on as the
        // answer, it still lets the window tree offer the event to other windows.
        return kNotHandled;
    }
    // Differs from kNotHandled on purpose: the caller goes on to compare the id with the
    // annotation commands.
    return -1;
}

int MainViewGraphs::handleNamedEvent(const ZendalDataGuid& key, int code, const std::wstring& text1,
                                     const std::wstring& text2, const std::wstring& text3, const std::wstring& text4,
                                     const std::wstring& text5) {
    // Events with another code skip the id comparisons and go straight to the graph windows.
    if (code == ApplicationMessagePoster::kApplicationMessage) {
        const std::wstring& id = key.text();
        if (handleToolId(id) == kNotHandled)
            return kNotHandled;
        if (id == L"TbDeleteGraphAnnotation") {
            // Needs a selected run; without one nothing is deleted, but the desktop parts are
            // still refreshed.
            ForEachActiveGraphWindow(true, DeleteSelectedGraphAnnotations);
            StepListHost::current().refreshDesktopParts();
            return kNotHandled;
        }
        if (id == L"ClearTemporaryMarkers") {
            // The coefficients go first, and the markers follow only if that call reports success.
            // No selected run is needed here.
            if (gKvTestPtr && gKvTestPtr->removeTemporaryCoefficients())
                ForEachActiveGraphWindow(false, RemoveTemporaryMarkers);
            StepListHost::current().refreshDesktopParts();
            return kNotHandled;
        }
        if (id == L"DeselectAllAnnotations") {
            ForEachActiveGraphWindow(true, DeselectAllGraphAnnotations);
            StepListHost::current().refreshDesktopParts();
            return kNotHandled;
        }
        if (id == L"TbAnnotate") {
            GraphToolState& tools = GraphToolState::current();
            // Each press flips the mode, so the same button switches annotating on and off.
            tools.setAnnotateMode(!tools.annotateMode());
            StepListHost::current().refreshDesktopParts();
            return kNotHandled;
        }
    }
    // Held by value, not as a reference into viewWindows(), which a rebuild would clear while the
    // children are being asked.
    const Window view = activeViewWindow();
    if (gKvTestPtr && RunViewsAccess::current().selectedRun() && view) {
        for (const Window& child : view->children()) {
            const int answer = child->handleEvent(key, code, text1, text2, text3, text4, text5);
            // The first child with a real answer ends the search; later children do not see the
            // event.
            if (answer != kNotHandled)
                return answer;
        }
    }
    // Reached when no child answered, or when the test, the selected run or the view window is
    // absent.
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}
