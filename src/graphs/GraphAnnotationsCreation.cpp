// Creating visual tools on the graph: at the pressed point of the selected run's curve, or between two
// tools picked one after the other.
#include "GraphAnnotations.h"

#include "AnnotationEditingSeams.h"
#include "ApplicationMessagePoster.h"
#include "CurrentGraphKind.h"
#include "GraphKindTables.h"
#include "GraphToolState.h"
#include "KvRun.h"
#include "KvScope.h"
#include "KvTest.h"
#include "LastSlopeCoefficientKey.h"
#include "PeakValleySuperCoefficient.h"
#include "StepListHost.h"
#include "ToolSetup.h"
#include "VisualTool.h"
#include "VisualToolMakers.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using Point = GraphAnnotations::Point;

// Where a press puts the new tool's position.
enum class Place {
    OnCurve,  // off the curve makes nothing
    Anywhere, // as located
    AtX,      // tied to the pressed x whatever the height
    AtHeight, // above the curve: where it first reaches the pressed height; off the curve makes nothing
};

// What the peak or valley probe decides.
enum class Probe {
    None,
    MovesPoint,    // a peak moves the point to the pressed height, a valley ties it to x
    PeakOrValley,  // the class follows the probe; neither makes nothing
    MaximumAtPeak, // the minimum flag follows the probe; neither makes nothing
    NeedsPeakOrValley,
};

// How settings.text is filled: None leaves it as a new VisualToolSettings has it, Empty sets an
// empty string, Second copies the second text handed to Settings.
enum class Text { None, Empty, Second };

// What a tool is made with through its class's maker.
struct MadeTool {
    const wchar_t* className;
    std::int32_t positions;
    const wchar_t* algorithm;
    const wchar_t* toolId;
    Text text;
    // Copied to optionFlag, where an empty value stays empty. Kinds 19 and 20 share a class and
    // differ in this flag alone, 1 against 0.
    std::optional<std::int32_t> minimumFlag;
    // Sensitivity 25 and number 1 instead of a probe's.
    bool fixedPeakSettings;
};

// One row of the press table. Its fields are applied in the order placement, run index check,
// probe, making; each of the first three can end the press without a tool.
struct PressedTool {
    std::int32_t kind;
    Place place;
    bool needsRunIndex;
    Probe probe;
    MadeTool made;
};

// The kinds a press makes; 0, 14 ("TbBreakTool"), 16 and any other make nothing.
const PressedTool kPressedTools[] = {
    {18,
     Place::OnCurve,
     true,
     Probe::None,
     {L"MarkupTextVisualTool", 1, L"MarkupTextAlgorithm", L"", Text::None, {}, false}},
    {23, Place::OnCurve, true, Probe::None, {L"FormulaVisualTool", 1, L"", L"", Text::Empty, {}, false}},
    {1,
     Place::OnCurve,
     true,
     Probe::MovesPoint,
     {L"PointVisualTool", 1, L"LimitAlgorithm", L"", Text::None, {}, false}},
    {2,
     Place::OnCurve,
     true,
     Probe::MovesPoint,
     {L"PointVisualTool", 1, L"OffsetYieldAlgorithm", L"", Text::None, {}, false}},
    {3,
     Place::OnCurve,
     true,
     Probe::MovesPoint,
     {L"PointVisualTool", 1, L"SlopeIntersection", L"", Text::None, {}, false}},
    {4,
     Place::OnCurve,
     false,
     Probe::None,
     {L"SlopeVisualTool", 2, L"SlopeTangentAlgorithm", L"", Text::None, {}, false}},
    {6,
     Place::AtHeight,
     false,
     Probe::None,
     {L"SlopeVisualTool", 2, L"SlopeFitAlgorithm", L"", Text::None, {}, false}},
    {5,
     Place::AtHeight,
     false,
     Probe::None,
     {L"SlopeVisualTool", 2, L"SlopeTwoPointAlgorithm", L"", Text::None, {}, false}},
    {7,
     Place::Anywhere,
     true,
     Probe::PeakOrValley,
     {L"PeakVisualTool", 1, L"NumberedAlgorithm", L"", Text::None, {}, false}},
    {8,
     Place::Anywhere,
     true,
     Probe::PeakOrValley,
     {L"PeakVisualTool", 1, L"AverageAlgorithm", L"", Text::None, {}, true}},
    {9,
     Place::Anywhere,
     true,
     Probe::PeakOrValley,
     {L"PeakVisualTool", 1, L"CountAlgorithm", L"", Text::None, {}, true}},
    {10,
     Place::AtX,
     false,
     Probe::MaximumAtPeak,
     {L"MinMaxVisualTool", 2, L"", L"TbMinMax", Text::Second, 0, false}},
    {11,
     Place::AtX,
     false,
     Probe::None,
     {L"AverageVisualTool", 2, L"", L"TbMinMaxAvg", Text::None, {}, false}},
    {24,
     Place::AtX,
     false,
     Probe::None,
     {L"EnvelopeVisualTool", 2, L"", L"TbEnvelope", Text::None, {}, false}},
    {12, Place::AtX, false, Probe::None, {L"WorkVisualTool", 2, L"", L"", Text::None, {}, false}},
    {13,
     Place::AtHeight,
     false,
     Probe::None,
     {L"DeltaVisualTool", 1, L"", L"TbDelta", Text::None, {}, false}},
    {15,
     Place::OnCurve,
     true,
     Probe::NeedsPeakOrValley,
     {L"BreakVisualTool", 2, L"BreakDropAlgorithm", L"", Text::Second, {}, false}},
    {17,
     Place::OnCurve,
     true,
     Probe::NeedsPeakOrValley,
     {L"BreakVisualTool", 2, L"BreakRateAlgorithm", L"", Text::Second, {}, false}},
    {19, Place::AtX, false, Probe::None, {L"MinMaxMultiRunTool", 2, L"", L"", Text::Second, 1, false}},
    {20, Place::AtX, false, Probe::None, {L"MinMaxMultiRunTool", 2, L"", L"", Text::Second, 0, false}},
    {21, Place::AtX, false, Probe::None, {L"AverageMultiRunTool", 2, L"", L"", Text::Empty, {}, false}},
    {22, Place::AtHeight, false, Probe::None, {L"DeltaMultiRunTool", 1, L"", L"", Text::Empty, {}, false}},
};

// What a tool between two anchors is made of, by kind; kind 7 takes its peak settings from a probe over
// the anchored stretch.
struct AnchoredTool {
    std::int32_t kind;
    MadeTool made;
};

// The rows give the maker the same data as the pressed kinds do, except kind 10: its text is
// Empty, as this path has no second text, and its minimum flag stays 0, as no probe runs to change
// it.
const AnchoredTool kAnchoredTools[] = {
    {24, {L"EnvelopeVisualTool", 2, L"", L"TbEnvelope", Text::None, {}, false}},
    {11, {L"AverageVisualTool", 2, L"", L"TbMinMaxAvg", Text::None, {}, false}},
    {13, {L"DeltaVisualTool", 1, L"", L"TbDelta", Text::None, {}, false}},
    {10, {L"MinMaxVisualTool", 2, L"", L"TbMinMax", Text::Empty, 0, false}},
    {12, {L"WorkVisualTool", 2, L"", L"", Text::None, {}, false}},
    {6, {L"SlopeVisualTool", 2, L"SlopeFitAlgorithm", L"", Text::None, {}, false}},
    {5, {L"SlopeVisualTool", 2, L"SlopeTwoPointAlgorithm", L"", Text::None, {}, false}},
    {8, {L"PeakVisualTool", 1, L"AverageAlgorithm", L"", Text::None, {}, true}},
    {9, {L"PeakVisualTool", 1, L"CountAlgorithm", L"", Text::None, {}, true}},
    {7, {L"PeakVisualTool", 1, L"NumberedAlgorithm", L"", Text::None, {}, false}},
};

constexpr double kFreshSensitivity = 25.0;
constexpr std::int32_t kFreshPeakNumber = 1;

// The probe's answer; the temporary coefficient is gone by the time anyone reads it.
struct ProbeResult {
    // At most one of peak and valley is true, since the valley is tried after the peak has failed;
    // both stay false without a run.
    bool peak = false;
    bool valley = false;
    double sensitivity = kFreshSensitivity;
    std::int32_t peakNumber = kFreshPeakNumber;
};

// A temporary peak coefficient over the stretch its two scope texts give, on the graph kind's vertical
// data kind. It lives on the stack: destroyed on every path out.
ProbeResult WithTemporaryPeak(std::int32_t graphKind, const std::wstring& startText,
                              const std::wstring& endText, const KvRun* run, Point point,
                              std::int32_t sampleIndex) {
    const std::int32_t verticalKind = GraphVerticalDataKind(graphKind);
    PeakSuperCoefficient temporary(verticalKind, LoadInputAxisKind(), L"NumberedAlgorithm");
    temporary.getScope(0)->field().fromWideString(startText);
    temporary.getScope(1)->field().fromWideString(endText);
    temporary.setInputAxisType(verticalKind);
    ProbeResult result;
    // Without a run nothing is searched: the sensitivity and peak number read below are then those
    // the new coefficient holds by itself. The anchored path calls it this way.
    if (run) {
        result.peak = temporary.autoSetupPeak(run->runId(), point.m_x, point.m_y, sampleIndex, graphKind,
                                              run->samples());
        if (!result.peak)
            result.valley = temporary.autoSetupValley(run->runId(), point.m_x, point.m_y, sampleIndex,
                                                      graphKind, run->samples());
    }
    result.sensitivity = temporary.getSensitivity();
    result.peakNumber = temporary.getIndexConstraint();
    return result;
}

// The probe of a press: the whole test, from step 1 to its last step.
ProbeResult ProbeAtPress(std::int32_t graphKind, const KvRun& run, Point point, std::int32_t sampleIndex) {
    // Scope texts hold step numbers as text, so a test of 12 steps is searched from "1" to "12".
    return WithTemporaryPeak(graphKind, L"1", std::to_wstring(CurrentTestStepCount()), &run, point,
                             sampleIndex);
}

// The selected run's place in the test's run list, counted from 0; -1 covers no test, no selection
// and a selected run that is not in the list.
std::int32_t SelectedRunIndex() {
    const KvRunPtr selected = CurrentTestSelectedRun();
    if (!gKvTestPtr || !selected)
        return -1;
    const auto& runs = gKvTestPtr->runs();
    const auto at = std::find(runs.begin(), runs.end(), selected);
    return at == runs.end() ? -1 : static_cast<std::int32_t>(std::distance(runs.begin(), at));
}

// Copies a table row into maker settings. Sensitivity and peak number are not touched here; the
// callers set them afterwards for peak tools. The flag comes as an argument because a press may
// have changed the row's value.
VisualToolSettings Settings(const MadeTool& made, const CurvePosition& position, std::int32_t graphKind,
                            const std::wstring& secondText, std::optional<std::int32_t> minimumFlag) {
    VisualToolSettings settings;
    settings.positions.assign(static_cast<std::size_t>(made.positions), position);
    settings.addsToDataStep = true;
    settings.graphKind = graphKind;
    settings.algorithmId = made.algorithm;
    settings.toolId = made.toolId;
    if (made.text == Text::Empty)
        settings.text = std::wstring();
    else if (made.text == Text::Second)
        settings.text = secondText;
    settings.optionFlag = minimumFlag;
    return settings;
}

// A made tool that is a visual tool; else nothing (a class without a maker, or a maker that made
// something else).
SmartCountedPtr<VisualTool> Make(const std::wstring& className, const VisualToolSettings& settings) {
    return MakeVisualTool(className, settings).dynamicCast<VisualTool>();
}

// After a position changed: complete the positions' kinds and compute on the selected run.
void PositionsChanged(VisualTool& tool, std::int32_t graphKind) {
    tool.completePositionKinds(graphKind);
    tool.computeOnSelectedRun();
}

// The first two steps of every new tool: placed (its positions prepared, selected, in its first drag
// state) and made a temporary marker while the test may not be edited.
void BeginTool(VisualTool& tool, std::int32_t graphKind, bool dragsTextBox) {
    if (auto* const placement = dynamic_cast<GraphVisualTool*>(&tool))
        placement->setUpPositions();
    tool.setSelected(true);
    tool.m_editState = dragsTextBox ? GraphAnnotation::kEditBox : GraphAnnotation::kEditPlacing;
    PositionsChanged(tool, graphKind);
    tool.setReadOnly(!CurrentTestEditAllowed());
}

void RefreshAnchorMarksOfCurrentTest() {
    if (GraphAnnotations* const list = GraphAnnotations::current())
        list->refreshAnchorMarks();
}

// Count and anchor are reset together; a count left at 1 with no anchor would give the next pick
// an empty first end.
void ClearPendingAnchor() {
    PendingAnchorCount = 0;
    PendingAnchor.reset();
}

} // namespace

// Makes the tool chosen in GraphToolState at the pressed point. False means no test, no row for
// the kind, no selected run or a point the row's placement refuses. True does not promise a tool:
// a missing run index, a failed probe or a maker that gives nothing also ends in true, after
// pressPoint has been set.
bool GraphAnnotations::createToolForAlgorithm(Point point, Point& pressPoint, Mapping& view,
                                              const Plot& firstGraph, std::int32_t graphKind,
                                              const std::wstring&, const std::wstring& text2) {
    if (!gKvTestPtr)
        return false;
    const std::int32_t kind = GraphToolState::current().graphToolKind();
    const auto row = std::find_if(std::begin(kPressedTools), std::end(kPressedTools),
                                  [kind](const PressedTool& entry) { return entry.kind == kind; });
    if (row == std::end(kPressedTools))
        return false;
    const KvRunPtr run = CurrentTestSelectedRun();
    if (!run)
        return false;
    pressPoint = point;
    CurvePosition position = run->curvePositionAtX(point.m_x, point.m_y, graphKind);
    switch (row->place) {
    case Place::OnCurve:
        if (position.anchor == 0)
            return false;
        break;
    case Place::Anywhere:
        break;
    case Place::AtX:
        // Overwrites even an anchor of 0, which is why these kinds can be made off the curve.
        position.anchor = GraphAnnotation::kAnchorByX;
        break;
    case Place::AtHeight:
        // A point anchored by height is located again from that height; one with another anchor
        // keeps the first result. The check for 0 that follows covers both lookups.
        if (position.anchor == GraphAnnotation::kAnchorByY)
            position = run->curvePositionAtY(point.m_x, point.m_y, graphKind);
        if (position.anchor == 0)
            return false;
        break;
    }
    // The press point is set; without the run's place in the list no tool is made.
    if (row->needsRunIndex && SelectedRunIndex() == -1)
        return true;

    std::wstring className = row->made.className;
    std::optional<std::int32_t> minimumFlag = row->made.minimumFlag;
    ProbeResult probe;
    if (row->probe != Probe::None) {
        probe = ProbeAtPress(graphKind, *run, point, position.sampleIndex);
        const bool found = probe.peak || probe.valley;
        switch (row->probe) {
        // Neither peak nor valley is fine here: the point then stays where the curve lookup put it
        // and the tool is still made.
        case Probe::MovesPoint:
            if (probe.peak) {
                position = run->curvePositionAtY(point.m_x, point.m_y, graphKind);
                // Set by hand so the point is tied to the height whatever anchor the second lookup
                // returned.
                position.anchor = GraphAnnotation::kAnchorByY;
            } else if (probe.valley) {
                position.anchor = GraphAnnotation::kAnchorByX;
            }
            break;
        case Probe::PeakOrValley:
            if (!found)
                return true;
            if (probe.valley)
                className = L"ValleyVisualTool";
            break;
        case Probe::MaximumAtPeak:
            if (!found)
                return true;
            // One of the two is true by now, so not a peak means a valley: a press on a valley
            // turns the row's 0 into 1.
            minimumFlag = probe.peak ? 0 : 1;
            break;
        case Probe::NeedsPeakOrValley:
            if (!found)
                return true;
            break;
        case Probe::None:
            break;
        }
    }
    VisualToolSettings settings = Settings(row->made, position, graphKind, text2, minimumFlag);
    // Kinds 7, 8 and 9 come here. Kind 7 takes the probed sensitivity and number; 8 and 9 take 25
    // and 1, though the probe still chose between their peak and valley classes.
    if (row->probe == Probe::PeakOrValley) {
        settings.sensitivity = row->made.fixedPeakSettings ? kFreshSensitivity : probe.sensitivity;
        settings.peakNumber = row->made.fixedPeakSettings ? kFreshPeakNumber : probe.peakNumber;
    }
    const SmartCountedPtr<VisualTool> tool = Make(className, settings);
    if (!tool)
        return true;
    const bool dragsTextBox = kind == 18 || kind == 23;
    BeginTool(*tool, graphKind, dragsTextBox);
    // The point kinds get the last slope key before finishTool, whose computation is the first to
    // see it; BeginTool has already computed without it.
    if (kind >= 1 && kind <= 3)
        tool->setSlopeId(LastSlopeCoefficientKey());
    finishTool(tool, graphKind);
    if (dragsTextBox)
        tool->pointerMove(point, pressPoint, view, firstGraph, graphKind, 0);
    announceTool(*tool);
    return true;
}

// Shared end of both creation paths: the tool joins the annotation list, the chosen kind goes back
// to 0, for which a press finds no row, and the positions are completed and computed again, which
// picks up what the caller changed after BeginTool.
void GraphAnnotations::finishTool(const SmartCountedPtr<VisualTool>& tool, std::int32_t graphKind) {
    addAnnotation(tool);
    GraphToolState::current().setGraphToolKind(0);
    PositionsChanged(*tool, graphKind);
}

void GraphAnnotations::announceTool(const VisualTool& tool) {
    StepListHost::current().refreshDesktopParts();
    const KvCoefficientPtr shown = tool.graphCoefficientFrom(0);
    ApplicationMessagePoster::instance().postMessage(
        ZendalDataGuid(L"ChangeCoefficientDefinitionView"), ApplicationMessagePoster::kApplicationMessage,
        tool.toolId(), tool.toolKey(), shown ? shown->label() : std::wstring(), {}, {});
}

// Collects two anchors over separate calls and makes the tool on the second. A null annotation
// puts the second end at the last step. True means the pick was used: first end stored, first end
// taken back, or tool made. False means that whatever was pending has been dropped.
bool GraphAnnotations::createToolFromAnchors(const GraphAnnotationPtr& annotation) {
    const std::int32_t kind = GraphToolState::current().graphToolKind();
    // Giving up forgets the stored first end and refreshes the marks, so a failed attempt cannot
    // leave half a pair for the next pick.
    const auto abort = [] {
        ClearPendingAnchor();
        RefreshAnchorMarksOfCurrentTest();
        return false;
    };
    if (!CurrentTestSelectedRun() || !IsTwoPositionToolKind(kind))
        return abort();
    GraphAnnotationPtr first;
    bool reachesToTheEnd = false;
    if (annotation) {
        // Picking the stored anchor a second time takes it back instead of making a tool from it
        // to itself.
        if (PendingAnchorCount == 1 && PendingAnchor == annotation) {
            ClearPendingAnchor();
            RefreshAnchorMarksOfCurrentTest();
            return true;
        }
        // The count goes from 0 to 1 on the first pick, which is stored, and from 1 to 2 on a
        // different second one, which falls through to the making.
        if (++PendingAnchorCount == 1) {
            PendingAnchor = annotation;
            RefreshAnchorMarksOfCurrentTest();
            return true;
        }
        first = PendingAnchor;
        // The count is closed here, while PendingAnchor keeps its reference until
        // ClearPendingAnchor runs at the end or on giving up.
        PendingAnchorCount = 0;
    } else {
        if (PendingAnchorCount < 1)
            return abort();
        first = PendingAnchor;
        PendingAnchorCount = 0;
        reachesToTheEnd = true;
    }

    // Labels double as scope texts: the first coefficient of an anchor gives the text that is
    // written into the tool's scopes below.
    const std::wstring startKey = first->coefficientAt(0)->label();
    const std::wstring endKey = annotation ? annotation->coefficientAt(0)->label() : LastStepNumberText();
    const CurvePosition position;
    const std::int32_t graphKind = CurrentGraphKind();
    const auto row = std::find_if(std::begin(kAnchoredTools), std::end(kAnchoredTools),
                                  [kind](const AnchoredTool& entry) { return entry.kind == kind; });
    if (row == std::end(kAnchoredTools))
        return abort();
    VisualToolSettings settings = Settings(row->made, position, graphKind, {}, row->made.minimumFlag);
    if (std::wstring(row->made.className) == L"PeakVisualTool") {
        // Kind 7 reads its settings off a temporary coefficient over the stretch; the empty point
        // and the index -1 are not used, because the run is null.
        const ProbeResult fresh = row->made.fixedPeakSettings
                                      ? ProbeResult()
                                      : WithTemporaryPeak(graphKind, startKey, endKey, nullptr, {}, -1);
        settings.sensitivity = fresh.sensitivity;
        settings.peakNumber = fresh.peakNumber;
    }
    const SmartCountedPtr<VisualTool> tool = Make(row->made.className, settings);
    if (!tool)
        return abort();
    BeginTool(*tool, graphKind, false);
    // Both ends of the tool's stretch are anchored.
    for (std::int32_t i = 0; i < tool->coefficientCount(); ++i) {
        // Written after BeginTool, whose first computation ran without the anchored stretch, and
        // before finishTool, whose computation then has it. Scope 0 takes the start and scope 1
        // the end in every coefficient of the tool.
        const KvCoefficientPtr coefficient = tool->coefficientAt(i);
        coefficient->getScope(0)->field().fromWideString(startKey);
        coefficient->getScope(1)->field().fromWideString(endKey);
    }
    finishTool(tool, CurrentGraphKind());
    announceTool(*tool);
    ClearPendingAnchor();
    RefreshAnchorMarksOfCurrentTest();
    // Replaces the placing state BeginTool gave: with one anchor picked and the end taken from the
    // last step, the tool is left in the state kEditEnd.
    if (reachesToTheEnd)
        tool->m_editState = GraphAnnotation::kEditEnd;
    return true;
}
