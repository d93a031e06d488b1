/*
 * Builds a slope tool around one coefficient and lets that coefficient's algorithm name decide how
 * the tool is placed, drawn and recomputed. The tool keeps no mode of its own: the name is read
 * again at each draw and each position change, so a switched algorithm takes effect from the next
 * call. A position change first brings the definition fields up to date, then recomputes on the
 * selected run. Drawing adds a line only once a value is set.
 */
#include "SlopeVisualTool.h"

#include "AlgorithmNames.h"
#include "AnnotationEditingSeams.h"
#include "GraphKindTables.h"
#include "SlopeSuperCoefficient.h"
#include "ToolDefinitionFields.h"

namespace {

constexpr const wchar_t* kSlopePhrase = L"CoefSlopeVisualToolFullName";

// Both algorithms yield a fitted stretch, so they share the drawing, the drag handling and the
// result span.
bool IsFitted(const std::wstring& algorithm) {
    return algorithm == AlgorithmName::kSlopeFit || algorithm == AlgorithmName::kSlopeAuto;
}

} // namespace

SlopeVisualTool::SlopeVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                 std::int32_t graphKind, const std::wstring& algorithm)
    : WithFixedOffsetPlacing({}, std::move(first), std::move(second)) {
    m_toolId = L"TbSlope";
    makeToolKey();
    // The mass graphs' slope kinds have no series: such a tool never gets a value.
    const std::int32_t kind = GraphSlopeDataKind(graphKind);
    // The slope kind serves as input axis and as result type alike, because the slope is itself a
    // rate of that kind.
    const KvCoefficientPtr coefficient(new SlopeSuperCoefficient(kind, kind, algorithm));
    ResetToolDisplayModes(coefficient);
    // A tangent shows its start scope alone.
    adoptNewCoefficient(coefficient, kind, addToDataStep, true);
}

std::wstring SlopeVisualTool::algorithm() const {
    return coefficientCount() == 0 ? std::wstring() : coefficientAt(0)->getCurrentAlgorithmId();
}

bool SlopeVisualTool::isTangent() const {
    return algorithm() == AlgorithmName::kSlopeTangent;
}

std::wstring SlopeVisualTool::shortName() const {
    return Phrase(isTangent() ? L"CoefSlopeTangentVisualToolFullName" : kSlopePhrase);
}

// Unlike shortName, this keeps the common slope phrase for a tangent too.
std::wstring SlopeVisualTool::getTitleText() const {
    return coefficientCount() == 0 ? std::wstring() : Phrase(kSlopePhrase);
}

bool SlopeVisualTool::placesBothRangeEndsOnFirstMove() const {
    return !isTangent();
}

std::int32_t SlopeVisualTool::rangeMarkerCount() const {
    return isTangent() ? 1 : 2;
}

void SlopeVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    if (!positionsMatchGraphKind(graphKind))
        setAnchorsForGraphKind(graphKind);
    if (coefficientCount() == 0)
        return;
    const std::wstring name = algorithm();
    // The slope line needs a value and the coefficient's slope mode on "Yes". The chord branch
    // below looks at the value alone.
    const bool slopeShown = isValueSet() && coefficientAt(0)->getModeSlope() == L"Yes";
    if (IsFitted(name)) {
        drawTwoPositions(context, graphKind);
        if (slopeShown)
            drawSlopeLine(context, graphKind);
        drawResult(context, graphKind);
    } else if (name == AlgorithmName::kSlopeTangent) {
        drawStartPosition(context, graphKind);
        if (slopeShown)
            drawSlopeLine(context, graphKind);
        drawPointResult(context, graphKind);
    } else if (name == AlgorithmName::kSlopeTwoPoint) {
        drawTwoPositions(context, graphKind);
        if (isValueSet())
            drawConnectingLine(context, graphKind);
        drawResult(context, graphKind);
    }
}

void SlopeVisualTool::positionsChanged(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) {
    completePositionKinds(graphKind);
    const std::wstring name = algorithm();
    if (IsFitted(name)) {
        if (phase == 2)
            RegenerateToolDefinitionFields(*this, graphKind, 2, mapping);
        // The release followed the press with no move in between.
        if (phase == 3 && m_editState == kEditPlacing && AnnotationDragPhase == 1) {
            // Set before the recompute at the end, so the same release already runs the search.
            // The edit state must still be placing: a click on a tool in another state keeps its
            // algorithm.
            setAlgorithmName(AlgorithmName::kSlopeAuto);
            PostToolMessage(L"RegenerateCoefDefinitionFields");
        }
    } else if (name == AlgorithmName::kSlopeTangent) {
        // A tangent passes on whatever phase comes in, while the other algorithms regenerate their
        // fields in phase 2 only.
        RegenerateToolDefinitionFields(*this, graphKind, phase, mapping);
    } else if (name == AlgorithmName::kSlopeTwoPoint && phase == 2) {
        RegenerateToolDefinitionFields(*this, graphKind, 2, mapping);
    }
    computeOnSelectedRun();
}

bool SlopeVisualTool::getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const {
    // For a tangent or a chord the lookup is skipped, so the output arguments keep the caller's
    // values.
    return IsFitted(algorithm()) && FirstCoefficientResultSpan(*this, code, startIndex, endIndex);
}
