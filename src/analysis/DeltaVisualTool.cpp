/*
 * Draws the difference tools on a graph, for one run or as a spread across the selected runs. The
 * constructors create one coefficient per quantity, and the tool kind text passed down decides how
 * those coefficients compute. While a value is set, drawing turns two places given as distance,
 * load and time into the graph's axes, applies the compression signs and keeps them in
 * m_valuePoint and m_endValuePoint. The single-run tool reads its places from the selected run's
 * samples, whereas the multi-run tool takes the extremes its first coefficient stored.
 */
#include "DeltaVisualTool.h"

#include "CoefficientTestContext.h"
#include "DeltaSuperCoefficient.h"
#include "KvTest.h"
#include "RunCurve.h"
#include "ToolCurveMemo.h"

#include <utility>

namespace {

constexpr double kDotRadius = 2.0;
constexpr std::int32_t kDeltaLineWidth = 3;
constexpr ColorValue kPlacingDot{0, 0, 255, 0, false};
constexpr ColorValue kDot{0, 255, 0, 0, false};
constexpr ColorValue kLine{192, 192, 192, 128, false};
constexpr ColorValue kSelectedLine{0, 255, 0, 128, false};
constexpr ColorValue kSpreadLine{192, 192, 255, 0, false};
constexpr ColorValue kSelectedSpreadLine{0, 0, 255, 0, false};

// The graph kind's axes of a place given as distance, load and time; false for a kind without them.
bool GraphPointOf(std::int32_t graphKind, const CoefficientPoint& dlt, const RunShapeParameters& shape, double& x,
                  double& y) {
    // A place is packed as x distance, y load, z time. Distance 2, load 50 and time 7 therefore
    // become (7, 2) on kind 0, (7, 50) on kind 1 and (2, 50) on kind 2; kinds 3 to 5 need the
    // shape for stress or strain.
    switch (graphKind) {
    case 0:
        x = dlt.z, y = dlt.x;
        return true;
    case 1:
        x = dlt.z, y = dlt.y;
        return true;
    case 2:
        x = dlt.x, y = dlt.y;
        return true;
    case 3:
        x = DistanceToStrain(dlt.x, shape), y = LoadToStress(dlt.y, shape);
        return true;
    case 4:
        x = dlt.z, y = LoadToStress(dlt.y, shape);
        return true;
    case 5:
        x = dlt.z, y = DistanceToStrain(dlt.x, shape);
        return true;
    default:
        return false;
    }
}

GraphAnnotation::Point ToScreen(GraphAnnotation::Mapping& mapping, const VisualTool::WorldPoint& point) {
    return mapping.planarPointToScreen(point.x, point.y);
}

} // namespace

DeltaVisualTool::DeltaVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                 std::int32_t graphKind, const std::wstring& toolKind)
    : WithSideCoefficients({}, std::move(first), std::move(second)) {
    m_toolId = toolKind;
    makeToolKey();
    // Capturing toolKind by reference is sound because addSideCoefficients calls the maker within
    // its loop and does not keep it.
    addSideCoefficients(graphKind, addToDataStep, [&toolKind](std::int32_t vertical, std::int32_t resultType) {
        return KvCoefficientPtr(new DeltaSuperCoefficient(vertical, resultType, toolKind));
    });
}

std::wstring DeltaVisualTool::shortName() const {
    return Phrase(L"CoefDeltaVisualToolFullName");
}

void DeltaVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    // The positions must be anchored for this graph kind before they are drawn, so a change of
    // graph re-anchors them here.
    if (!positionsMatchGraphKind(graphKind))
        setAnchorsForGraphKind(graphKind);
    drawTwoPositions(context, graphKind);
    if (coefficientCount() == 0)
        return;
    if (isValueSet()) {
        const std::int32_t direction = CoefficientTestContext::current().loadDirection();
        const KvRunPtr run = CurrentTestSelectedRun();
        const RunShapeParameters shape = CollectRunShapeParameters(run->runId(), run.get());
        KvCoefficient& first = *coefficientAt(0);
        // Scope 0 fills the start point and scope 1 the end point, so the line and the middle
        // below depend on this order.
        for (const std::int32_t scope : {0, 1}) {
            // The scope's place as RunCoefficientPoint finds it, without scanning the run every frame.
            double index = 0.0;
            if (!ToolScopeIndex(*run, first, scope, graphKind, index))
                continue;
            CoefficientPoint dlt;
            // Read through the const run: handing the list out for changing would make the kept series
            // compare it again.
            const CoefficientSampleList& samples = std::as_const(*run).samples();
            // Channels 1, 2 and 3 fill distance, load and time, the packing GraphPointOf expects.
            RunSampleValueAt(samples, 1, index, dlt.x);
            RunSampleValueAt(samples, 2, index, dlt.y);
            RunSampleValueAt(samples, 3, index, dlt.z);
            double x = 0.0;
            double y = 0.0;
            if (!GraphPointOf(graphKind, dlt, shape, x, y))
                continue;
            ApplyCompressionSigns(graphKind, direction, x, y);
            (scope == 0 ? m_valuePoint : m_endValuePoint) = {x, y};
        }
        // Worked out in graph coordinates after the signs, so it lies on the drawn line: (2, 10)
        // and (6, 30) give (4, 20). It is refreshed in each pass, though the dots and the line are
        // drawn in pass 0 only.
        m_drawnResultPoint = {(m_valuePoint.x + m_endValuePoint.x) / 2.0, (m_valuePoint.y + m_endValuePoint.y) / 2.0};
        if (getDrawPass() == 0) {
            const Point start = ToScreen(context.mapping(), m_valuePoint);
            const Point end = ToScreen(context.mapping(), m_endValuePoint);
            const ColorValue dot = m_editState == kEditPlacing ? kPlacingDot : kDot;
            context.device().fillCircle(start, kDotRadius, dot);
            context.device().fillCircle(end, kDotRadius, dot);
            context.device().drawLine(start, end, m_selected ? kSelectedLine : kLine, kDeltaLineWidth);
        }
    }
    // Outside the value check, so it is reached without a value too, but not without a
    // coefficient.
    drawResult(context, graphKind);
}

// The kind "TbDeltaMultiRun" differs from "TbDelta", which makes the inherited constructor's
// coefficients take the multi-run algorithm. The count of 3 matches the load, distance and time
// coefficients that constructor adds.
DeltaMultiRunTool::DeltaMultiRunTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                     std::int32_t graphKind)
    : AsMultiRunTool(std::move(first), std::move(second), addToDataStep, graphKind, L"TbDeltaMultiRun") {
    showFirstOnGraphOnly(3);
}

std::wstring DeltaMultiRunTool::shortName() const {
    return Phrase(L"CoefDeltaMultiRunToolFullName");
}

void DeltaMultiRunTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    // Only the start marker is drawn, because the spread is measured at the start scope and the
    // end position plays no part in it.
    drawStartPosition(context, graphKind);
    drawResult(context, graphKind);
    const KvCoefficientPtr first = coefficientAt(0);
    // The extremes are meaningful only for a multi-run coefficient with a value, so the line is
    // left out otherwise.
    if (!isValueSet() || !first->isMultiRunTool())
        return;
    const std::int32_t direction = CoefficientTestContext::current().loadDirection();
    const KvRunPtr run = CurrentTestSelectedRun();
    const RunShapeParameters shape = CollectRunShapeParameters(run->runId(), run.get());
    // The smallest and the largest of the three quantities over the runs.
    const std::pair<CoefficientPoint, WorldPoint*> ends[] = {{first->firstPoint(), &m_valuePoint},
                                                             {first->secondPoint(), &m_endValuePoint}};
    // Each extreme is written straight to the member it is paired with. The signs come last, so
    // with direction -1 loads of 100 and 150 are drawn at -100 and -150, and the second point is
    // then the lower one.
    for (const auto& [dlt, point] : ends) {
        double x = 0.0;
        double y = 0.0;
        if (!GraphPointOf(graphKind, dlt, shape, x, y))
            continue;
        ApplyCompressionSigns(graphKind, direction, x, y);
        *point = {x, y};
    }
    if (getDrawPass() == 0)
        context.device().drawLine(ToScreen(context.mapping(), m_valuePoint),
                                  ToScreen(context.mapping(), m_endValuePoint),
                                  m_selected ? kSelectedSpreadLine : kSpreadLine, kDeltaLineWidth);
}
