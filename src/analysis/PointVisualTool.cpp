/*
 * Builds, draws and edits a tool that marks one point of a curve. The constructor derives the axis
 * kinds from the graph kind and makes one coefficient per reported quantity, all sharing the
 * tool's key as group id. The first coefficient then speaks for the tool: its algorithm decides
 * the marker counts and the path taken in drawBody. A change of position flows through
 * positionsChanged, which recomputes first and only then turns a finished point edit into a new
 * percent offset.
 */
#include "PointVisualTool.h"

#include "AlgorithmNames.h"
#include "CoefficientDisplayUnits.h"
#include "GraphKindTables.h"
#include "KvTest.h"
#include "MassChannelSetting.h"
#include "PointSuperCoefficient.h"
#include "ToolDefinitionFields.h"
#include "ToolSetup.h"
#include "WideTextFormat.h"
#include "ZendalOSServices.h"

#include <utility>

namespace {

constexpr const wchar_t* kPointPhrase = L"CoefPointVisualToolFullName";
constexpr std::int32_t kLoadKind = 1;
constexpr std::int32_t kDistanceKind = 2;

} // namespace

PointVisualTool::PointVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind,
                                 const std::wstring& algorithm)
    : WithFixedOffsetPlacing({}, position, position) {
    // The point is held by its horizontal place, the only coordinate moveOffsetFromPoint reads
    // back.
    m_pointPosition.anchor = kAnchorByX;
    m_toolId = L"TbPoint";
    // The key has to exist before the first makeCoefficient call, which stamps it on the
    // coefficient as group id.
    makeToolKey();
    const std::int32_t vertical = GraphVerticalDataKind(graphKind);
    const std::int32_t horizontal = GraphHorizontalDataKind(graphKind);
    for (const std::int32_t resultType : {LoadInputAxisKind(), DistanceInputAxisKind(), TimeInputAxisKind()})
        makeCoefficient(vertical, resultType, resultType, vertical, graphKind, algorithm, addToDataStep);
    // With the mass channel the fourth reports the graph's vertical quantity; with sample geometry the
    // load and distance follow the stress and strain.
    if (IsMassChannelEnabled()) {
        // The roles of the axes swap here: the horizontal quantity is the input and the vertical
        // one the result. This branch wins over sample geometry, so the two kinds of extra
        // coefficient are not made together.
        makeCoefficient(horizontal, vertical, vertical, horizontal, graphKind, algorithm, addToDataStep);
    } else if (CurrentTestHasSampleGeometry()) {
        for (const std::int32_t kind : {kLoadKind, kDistanceKind})
            makeCoefficient(kind, kind, kind, kind, graphKind, algorithm, addToDataStep);
    }
}

void PointVisualTool::makeCoefficient(std::int32_t inputAxisType, std::int32_t resultType, std::int32_t modesKind,
                                     std::int32_t axisAfter, std::int32_t graphKind, const std::wstring& algorithm,
                                     bool addToDataStep) {
    const KvCoefficientPtr coefficient(new PointSuperCoefficient(inputAxisType, resultType, algorithm));
    // Group id and display modes are set before the coefficient is handed over for adoption.
    coefficient->setGroupId(m_toolKey);
    SetCoefficientDisplayModes(coefficient, graphKind, modesKind);
    // A point has its start scope alone.
    adoptNewCoefficient(coefficient, axisAfter, addToDataStep, true);
}

std::wstring PointVisualTool::algorithm() const {
    return coefficientCount() == 0 ? std::wstring() : coefficientAt(0)->getCurrentAlgorithmId();
}

std::wstring PointVisualTool::shortName() const {
    return Phrase(kPointPhrase);
}

bool PointVisualTool::hasScopeStartIndex() const {
    // This test comes first because coefficientAt(0) below needs a coefficient.
    if (coefficientCount() == 0)
        return true;
    return algorithm() == AlgorithmName::kOffsetYield ? isValueSet() : coefficientAt(0)->hasScopeStartIndex();
}

std::wstring PointVisualTool::getTitleText() const {
    return coefficientCount() == 0 ? std::wstring() : Phrase(kPointPhrase);
}

// This and rangeMarkerCount complement each other: the same test gives one point marker or one
// range marker, so a change to one needs the matching change in the other.
std::int32_t PointVisualTool::pointMarkerCount() const {
    return algorithm() == AlgorithmName::kOffsetYield ? 1 : 0;
}

std::int32_t PointVisualTool::rangeMarkerCount() const {
    return algorithm() == AlgorithmName::kOffsetYield ? 0 : 1;
}

void PointVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    // Anchors left from another graph kind are replaced before any drawing step uses the
    // positions.
    if (!positionsMatchGraphKind(graphKind))
        setAnchorsForGraphKind(graphKind);
    const std::wstring name = algorithm();
    // The offset yield draws its whole picture here and returns, so the common drawResult at the
    // end is not reached for it.
    if (name == AlgorithmName::kOffsetYield) {
        drawPointLine(context, graphKind);
        if (isValueSet()) {
            drawResultDot(context, graphKind);
            drawExtendedStartEndLine(context);
        }
        drawPointResult(context, graphKind);
        return;
    }
    if (name == AlgorithmName::kLimit) {
        drawStartPosition(context, graphKind);
        if (isValueSet())
            drawResultDot(context, graphKind);
    } else if (name == AlgorithmName::kEnvelope) {
        drawStartPosition(context, graphKind);
        const KvCoefficientPtr first = coefficientAt(0);
        // The tolerance segments are drawn only where the first coefficient's input axis is the
        // graph's vertical quantity.
        if (isValueSet() && first->getInputAxisType() == GraphVerticalDataKind(graphKind)) {
            // The segments of every envelope point are gathered in pass 200 and joined in the others.
            if (getDrawPass() == 200) {
                collectToleranceSegment(context);
                // Leaving here also skips drawResult, so the gathering pass does not draw the
                // result.
                return;
            }
            // If the cast yields null, both limit flags are passed as false instead of being read
            // through a null pointer.
            const auto* const point = dynamic_cast<const KvSuperCoefficient*>(first.get());
            drawToleranceSegments(context, point && point->limitResult1() != 0, point && point->limitResult2() != 0);
        }
    } else {
        drawStartPositionWithResult(context, graphKind);
        if (isValueSet())
            drawResultPositionDot(context, graphKind);
    }
    drawResult(context, graphKind);
}

void PointVisualTool::positionsChanged(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) {
    completePositionKinds(graphKind);
    RegenerateToolDefinitionFields(*this, graphKind, phase, mapping);
    // The result is computed with the old offset before moveOffsetFromPoint may replace it.
    computeOnSelectedRun();
    // The new offset counts from the next computation.
    if (phase == 2 && m_editState == kEditPoint && gKvTestPtr)
        moveOffsetFromPoint();
}

void PointVisualTool::moveOffsetFromPoint() {
    const KvRunPtr run = CurrentTestSelectedRun();
    if (!run || coefficientCount() == 0)
        return;
    // Only the horizontal place of the point is used; the vertical is passed as zero. The first
    // coefficient works out the percentage for the tool.
    const double percent = coefficientAt(0)->offsetPercentForPoint(
        run->runId(), std::as_const(*run).samples(), {m_pointPosition.x, 0.0});
    setPercentOffsetYield(percent);
    ZendalOSServices::installed().writeDebugLog(L"newOffsetValuePercent: " + FormatWideText(L"%.12g", percent) +
                                                L"\n");
    PostToolMessage(L"UpdateVisibleFields");
}

std::wstring PointVisualTool::getPositionChannelName() const {
    return Phrase(L"OffsetField");
}

std::wstring PointVisualTool::getValueText() const {
    return PercentValueText(coefficientAt(0)->getPercentOffsetYield());
}
