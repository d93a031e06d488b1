/*
 * Builds a range tool that reports one break as load, distance and time, and draws it with a dot
 * at the result. Drawing and fixed-offset placing sit in free functions that take a plain
 * VisualTool, and the overrides here only forward to them.
 */
#include "BreakVisualTool.h"

#include "BreakSuperCoefficient.h"
#include "GraphKindTables.h"
#include "ToolDefinitionFields.h"
#include "ToolSetup.h"

BreakVisualTool::BreakVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                 std::int32_t graphKind, const std::wstring& algorithm)
    : RangeVisualTool({}, std::move(first), std::move(second)) {
    m_toolId = L"TbBreakTool";
    makeToolKey();
    const std::int32_t inputAxis = GraphVerticalDataKind(graphKind);
    // The three coefficients share input axis and algorithm and differ only in result type, so
    // they describe the same break in different quantities.
    for (const std::int32_t resultType : {LoadInputAxisKind(), DistanceInputAxisKind(), TimeInputAxisKind()}) {
        const KvCoefficientPtr coefficient(new BreakSuperCoefficient(inputAxis, resultType, algorithm));
        SetCoefficientDisplayModes(coefficient, graphKind, resultType);
        adoptNewCoefficient(coefficient, inputAxis, addToDataStep);
    }
}

std::wstring BreakVisualTool::shortName() const {
    return Phrase(L"CoefBreakVisualToolFullName");
}

std::wstring BreakVisualTool::getTitleText() const {
    return coefficientCount() == 0 ? std::wstring() : Phrase(L"CoefBreakVisualToolFullName");
}

void BreakVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    DrawRangeWithResultDot(*this, context, graphKind);
}

void DrawRangeWithResultDot(VisualTool& tool, GraphAnnotation::Context& context, std::int32_t graphKind) {
    if (!tool.canDraw())
        return;
    // Anchors must fit the graph kind before the positions are drawn from them.
    if (!tool.positionsMatchGraphKind(graphKind))
        tool.setAnchorsForGraphKind(graphKind);
    tool.drawTwoPositions(context, graphKind);
    // The dot needs a value; the result is drawn either way.
    if (tool.isValueSet())
        tool.drawResultDot(context, graphKind);
    tool.drawResult(context, graphKind);
}

void BreakVisualTool::addFixedOffsetScopesForGraphKind(std::int32_t graphKind) {
    AddFixedOffsetScopesAndPlace(*this, graphKind);
}

void AddFixedOffsetScopesAndPlace(VisualTool& tool, std::int32_t graphKind) {
    // The qualified call bypasses virtual dispatch. An unqualified one would reach the
    // BreakVisualTool override, which calls this function again without end.
    tool.VisualTool::addFixedOffsetScopesForGraphKind(graphKind);
    tool.setSelected(true);
    tool.m_editState = GraphAnnotation::kEditPlacing;
    GraphAnnotation::Mapping none;
    // Comes last, so the tool is already selected and in the placing state when the change is
    // handled.
    tool.positionsChanged(graphKind, 0, none);
}
