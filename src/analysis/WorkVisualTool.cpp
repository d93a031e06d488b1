/*
 * Marks a stretch of curve between two positions and shows the work computed over it. The
 * constructor makes the tool key, creates one work coefficient for the axis that suits the graph
 * kind, and has the base adopt it. Drawing and getResultSpan then rely on that coefficient's
 * state.
 */
#include "WorkVisualTool.h"

#include "BreakVisualTool.h"
#include "CurveToolSupport.h"
#include "GraphKindTables.h"
#include "ToolSetup.h"
#include "WorkSuperCoefficient.h"

#include <cmath>

namespace {
constexpr std::int32_t kWorkResultType = 15;
}

WorkVisualTool::WorkVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind)
    : RangeVisualTool({}, std::move(first), std::move(second)) {
    m_toolId = L"TbWork";
    makeToolKey();
    const std::int32_t inputAxis = WorkInputAxisForGraphKind(graphKind);
    const KvCoefficientPtr coefficient(new WorkSuperCoefficient(inputAxis, kWorkResultType));
    ResetToolDisplayModes(coefficient);
    adoptNewCoefficient(coefficient, inputAxis, addToDataStep);
}

std::wstring WorkVisualTool::shortName() const {
    return Phrase(L"CoefWorkVisualToolFullName");
}

// Unlike the break tool it keeps its anchors whatever the graph kind.
void WorkVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    drawTwoPositions(context, graphKind);
    // The dot waits for a value; the two positions are drawn without one.
    if (isValueSet())
        drawResultDot(context, graphKind);
    drawResult(context, graphKind);
}

bool WorkVisualTool::getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const {
    const KvCoefficientPtr coefficient = coefficientAt(0);
    code = 1;
    // Truncation drops the fraction towards zero, so an index of 12.9 is reported as 12.
    startIndex = std::trunc(coefficient->getStartResultIndex());
    endIndex = std::trunc(coefficient->getEndResultIndex());
    return true;
}

void WorkVisualTool::addFixedOffsetScopesForGraphKind(std::int32_t graphKind) {
    AddFixedOffsetScopesAndPlace(*this, graphKind);
}
