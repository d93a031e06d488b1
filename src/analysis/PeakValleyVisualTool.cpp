/*
 * Draws and edits the peak and valley tools on a graph and creates the coefficients that calculate
 * their results. One shared class does the work, and a table of names, flags and a factory
 * function makes it a peak or a valley tool. The algorithm decides how many coefficients exist and
 * how the result is drawn. Moving a position recomputes on the selected run, and toolHook rebuilds
 * the coefficients for the current graph from the settings of the first one, which therefore
 * speaks for the whole tool.
 */
#include "PeakValleyVisualTool.h"

#include "AlgorithmNames.h"
#include "CurrentGraphKind.h"
#include "CurveToolSupport.h"
#include "GraphKindTables.h"
#include "KvTest.h"
#include "PeakValleySuperCoefficient.h"
#include "ToolDefinitionFields.h"
#include "ToolSetup.h"

#include <algorithm>
#include <cmath>

namespace {

// Instantiated for each coefficient class and stored in the tables below, this lets the shared
// tool create the right type without naming it.
template <class Coefficient>
KvCoefficientPtr Make(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) {
    return KvCoefficientPtr(new Coefficient(inputAxisType, resultType, algorithm));
}

const PeakValleyToolNames kPeakTool{L"TbPeak",
                                    L"MinimumAlgorithm",
                                    L"CoefPeakVisualToolFullName",
                                    L"CoefAveragePeakVisualToolFullName",
                                    true,
                                    true,
                                    Make<PeakSuperCoefficient>};
// Mirrors the peak table: the extreme is the maximum instead of the minimum, and both flags are
// reversed.
const PeakValleyToolNames kValleyTool{L"TbValley",
                                      L"MaximumAlgorithm",
                                      L"CoefValleyVisualToolFullName",
                                      L"CoefAverageValleyVisualToolFullName",
                                      false,
                                      false,
                                      Make<ValleySuperCoefficient>};

} // namespace

PeakOrValleyVisualTool::PeakOrValleyVisualTool(const PeakValleyToolNames& names, CurvePosition position,
                                               bool addToDataStep, std::int32_t graphKind,
                                               const std::wstring& algorithm, double sensitivity,
                                               std::int32_t peakNumber)
    : WithScopeIndexFromValue({}, position, position), m_names(names) {
    m_toolId = names.toolName;
    // The key has to exist before createCoefficients runs, because toolHook later finds this
    // tool's results by comparing their group id with it.
    makeToolKey();
    // The middle position marks a level and so holds its Y, while the two scope ends hold their X;
    // drawBody resets the anchors when they do not fit the graph being drawn.
    m_pointPosition.anchor = kAnchorByY;
    m_startPosition.anchor = kAnchorByX;
    m_endPosition.anchor = kAnchorByX;
    createCoefficients(addToDataStep, graphKind, algorithm, sensitivity, peakNumber);
}

void PeakOrValleyVisualTool::createCoefficients(bool addToDataStep, std::int32_t graphKind,
                                                const std::wstring& algorithm, double sensitivity,
                                                std::int32_t peakNumber) {
    const std::int32_t vertical = GraphVerticalDataKind(graphKind);
    // Sensitivity and peak number are set before adoption, so a coefficient is already configured
    // when it joins the tool and, if asked, the data step.
    const auto adopt = [&](const KvCoefficientPtr& coefficient) {
        coefficient->setSensitivity(sensitivity);
        coefficient->setIndexConstraint(peakNumber);
        adoptNewCoefficient(coefficient, vertical, addToDataStep);
    };
    // A single peak has a place on the curve, so it yields three results, all searched on the
    // graph's vertical axis: its load, its distance and its time. On a load graph, for example,
    // the input is load each time and only the result type changes.
    if (algorithm == AlgorithmName::kNumbered || algorithm == m_names.extremeAlgorithm) {
        for (const std::int32_t resultType : {LoadInputAxisKind(), DistanceInputAxisKind(), TimeInputAxisKind()}) {
            const KvCoefficientPtr coefficient = m_names.makeCoefficient(vertical, resultType, algorithm);
            SetCoefficientDisplayModes(coefficient, graphKind, resultType);
            adopt(coefficient);
        }
        return;
    }
    // Count, average and any other algorithm give one coefficient, with the vertical axis as both
    // input and result, since no single point exists at which to read the other channels.
    const KvCoefficientPtr coefficient = m_names.makeCoefficient(vertical, vertical, algorithm);
    ResetToolDisplayModes(coefficient);
    adopt(coefficient);
}

// The coefficients of one tool are created with the same algorithm, so the first answers for all;
// the text is empty when there are none.
std::wstring PeakOrValleyVisualTool::firstAlgorithm() const {
    return coefficientCount() == 0 ? std::wstring() : coefficientAt(0)->getCurrentAlgorithmId();
}

std::wstring PeakOrValleyVisualTool::genericName() const {
    return Phrase(firstAlgorithm() == AlgorithmName::kAverage ? m_names.averageFullNamePhrase
                                                              : m_names.fullNamePhrase);
}

// Unlike genericName, the title keeps the plain phrase even for an average.
std::wstring PeakOrValleyVisualTool::getTitleText() const {
    return coefficientCount() == 0 ? std::wstring() : Phrase(m_names.fullNamePhrase);
}

bool PeakOrValleyVisualTool::isAveraging() const {
    return firstAlgorithm() == AlgorithmName::kAverage;
}

void PeakOrValleyVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    if (!positionsMatchGraphKind(graphKind))
        setAnchorsForGraphKind(graphKind);
    drawPointLevel(context, graphKind, m_names.fromTop);
    drawTwoPositions(context, graphKind);
    const KvCoefficientPtr coefficient = coefficientAt(0);
    // The result is drawn only where the vertical axis is the one that was searched; on another
    // graph its value would be placed on the wrong scale.
    if (isValueSet() && coefficient->getInputAxisType() == GraphVerticalDataKind(graphKind)) {
        const std::wstring algorithm = coefficient->getCurrentAlgorithmId();
        // An average is a level on the vertical axis and becomes a line at that height across the
        // result span. A count is no height at all, so it only gets markers, and a single peak or
        // valley gets a dot.
        if (algorithm == AlgorithmName::kAverage)
            drawHorizontalSpan(context, graphKind, coefficient->valueHolder()->toDouble(),
                               coefficient->getStartResultIndex(), coefficient->getEndResultIndex());
        else if (algorithm == AlgorithmName::kCount)
            drawMarkerSpan(context, graphKind, m_names.ticksDown);
        else
            drawResultDot(context, graphKind);
    }
    drawPointResult(context, graphKind);
    drawResult(context, graphKind);
}

void PeakOrValleyVisualTool::positionsChanged(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) {
    completePositionKinds(graphKind);
    // Only in phase 2, and only for a dragged start or end, are the definition fields regenerated,
    // and this comes before the recalculation. Dragging the level instead changes the sensitivity,
    // which is taken from the drag after the recalculation.
    const bool scopeDragged = phase == 2 && (m_editState == kEditStart || m_editState == kEditEnd);
    if (scopeDragged)
        RegenerateToolDefinitionFields(*this, graphKind, 2, mapping);
    computeOnSelectedRun();
    if (phase == 2)
        setSensitivityFromDrag(graphKind, m_names.fromTop);
}

CurvePosition PeakOrValleyVisualTool::locateRangePosition(Point point, const Plot&, std::int32_t graphKind,
                                                          Mapping&) {
    m_startPosition.anchor = kAnchorByX;
    // The test is checked first, so the selected run is not requested without one; with no test or
    // no run the caller gets a default position.
    const KvRunPtr run = gKvTestPtr ? CurrentTestSelectedRun() : KvRunPtr();
    if (!run)
        return CurvePosition();
    CurvePosition located = run->curvePositionAtX(point.m_x, point.m_y, graphKind);
    located.anchor = kAnchorByX;
    return located;
}

bool PeakOrValleyVisualTool::getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const {
    const KvCoefficientPtr coefficient = coefficientAt(0);
    const std::wstring algorithm = coefficient->getCurrentAlgorithmId();
    // Averages and counts cover many points and report no span, leaving the output arguments
    // untouched.
    if (algorithm == AlgorithmName::kAverage || algorithm == AlgorithmName::kCount)
        return false;
    code = 3;
    // Fractional indices are cut to whole points, so 12.7 becomes 12.
    startIndex = std::trunc(coefficient->getStartResultIndex());
    endIndex = std::trunc(coefficient->getEndResultIndex());
    return true;
}

// Replaces this tool's results: the old ones leave the data step by group id before new ones are
// added, otherwise both sets would stay listed. Only algorithm, sensitivity and peak number are
// carried over.
void PeakOrValleyVisualTool::toolHook() {
    if (gKvTestPtr)
        if (KvTestStep* const dataStep = gKvTestPtr->findDataStep())
            if (std::vector<KvCoefficientPtr>* const results = dataStep->dataCoefficients())
                std::erase_if(*results, [this](const KvCoefficientPtr& each) { return each->getGroupId() == m_toolKey; });
    if (coefficientCount() > 0) {
        // This pointer keeps the old coefficient available after the list is cleared, as its
        // settings are read in the next call.
        const KvCoefficientPtr first = coefficientAt(0);
        clearCoefficients();
        createCoefficients(true, CurrentGraphKind(), first->getCurrentAlgorithmId(), first->getSensitivity(),
                           first->getIndexConstraint());
    }
    if (gKvTestPtr)
        gKvTestPtr->pruneDataViewColumns();
}

void PeakOrValleyVisualTool::addFixedOffsetScopesForGraphKind(std::int32_t graphKind) {
    const std::int32_t kind = GraphHorizontalDataKind(graphKind);
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        coefficient->addFixedOffsetScopes(kind, coefficient->scopeCount());
    setSelected(true);
    m_editState = kEditPlacing;
    // An empty mapping is enough because phase 0 skips the branch that uses it; the call still
    // completes the positions and recomputes.
    Mapping none;
    positionsChanged(graphKind, 0, none);
}

std::wstring PeakOrValleyVisualTool::getPositionChannelName() const {
    return Phrase(L"LabelSensitivity");
}

std::wstring PeakOrValleyVisualTool::getValueText() const {
    // The first coefficient is enough, since createCoefficients gives each one the same
    // sensitivity.
    return PercentValueText(coefficientAt(0)->getSensitivity());
}

// The peak and valley classes add only their table; all behaviour comes from the shared base.
PeakVisualTool::PeakVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind,
                               const std::wstring& algorithm, double sensitivity, std::int32_t peakNumber)
    : PeakOrValleyVisualTool(kPeakTool, std::move(position), addToDataStep, graphKind, algorithm, sensitivity,
                             peakNumber) {}

ValleyVisualTool::ValleyVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind,
                                   const std::wstring& algorithm, double sensitivity, std::int32_t peakNumber)
    : PeakOrValleyVisualTool(kValleyTool, std::move(position), addToDataStep, graphKind, algorithm, sensitivity,
                             peakNumber) {}
