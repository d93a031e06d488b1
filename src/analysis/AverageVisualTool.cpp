/*
 * Builds the curve tools that mark a stretch between two positions and carry one mean coefficient,
 * and draws them. A names record passed to the shared constructor supplies the coefficient
 * factory, the label and the level-line switch. Both average tools end in the same drawing
 * routine, where the multi-run one differs by leaving its anchors alone.
 */
#include "AverageVisualTool.h"

#include "AverageSuperCoefficient.h"
#include "MassChannelSetting.h"

namespace {

KvCoefficientPtr MakeAverage(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& toolKind) {
    return KvCoefficientPtr(new AverageSuperCoefficient(inputAxisType, resultType, toolKind));
}

// Tools hold a reference to this record, not a copy, so it has to outlive them; namespace scope
// gives it that.
const MeanToolNames kAverageTool{L"CoefAverageVisualToolFullName", L"AverageAlgorithm", MakeAverage, true, true};

} // namespace

CurveMeanVisualTool::CurveMeanVisualTool(const MeanToolNames& names, CurvePosition first, CurvePosition second,
                                         bool addToDataStep, std::int32_t graphKind, const std::wstring& toolKind)
    : WithFixedOffsetPlacing({}, std::move(first), std::move(second)), m_names(names) {
    m_toolId = toolKind;
    makeToolKey();
    const std::int32_t vertical = GraphVerticalDataKind(graphKind);
    // Only the input axis moves to the horizontal quantity when the mass channel is on; the result
    // type stays the vertical one.
    const std::int32_t inputAxis =
        names.massVariant && IsMassChannelEnabled() ? GraphHorizontalDataKind(graphKind) : vertical;
    const KvCoefficientPtr coefficient = names.makeCoefficient(inputAxis, vertical, toolKind);
    ResetToolDisplayModes(coefficient);
    adoptNewCoefficient(coefficient, inputAxis, addToDataStep);
}

std::wstring CurveMeanVisualTool::shortName() const {
    return Phrase(m_names.labelPhrase);
}

void CurveMeanVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    drawMean(context, graphKind, true);
}

void CurveMeanVisualTool::drawMean(Context& context, std::int32_t graphKind, bool followAnchors) {
    if (!canDraw())
        return;
    // Anchors are moved before the positions are drawn, and only when they do not already fit this
    // graph kind.
    if (followAnchors && !positionsMatchGraphKind(graphKind))
        setAnchorsForGraphKind(graphKind);
    drawTwoPositions(context, graphKind);
    const KvCoefficientPtr first = coefficientAt(0);
    // The mean is used as a height on the graph, so the line is drawn only when the mean was taken
    // over the vertical axis quantity.
    if (m_names.levelLine && isValueSet() && first->getInputAxisType() == GraphVerticalDataKind(graphKind))
        drawHorizontalSpan(context, graphKind, first->valueHolder()->toDouble(), first->getStartResultIndex(),
                           first->getEndResultIndex());
    drawResult(context, graphKind);
}

bool CurveMeanVisualTool::getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const {
    // The count is tested first because the coefficient is then read by position; if either early
    // test fails, the outputs stay untouched.
    return coefficientCount() > 0 && coefficientAt(0)->getCurrentAlgorithmId() == m_names.spanAlgorithm &&
           FirstCoefficientResultSpan(*this, code, startIndex, endIndex);
}

AverageVisualTool::AverageVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                     std::int32_t graphKind, const std::wstring& toolKind)
    : CurveMeanVisualTool(kAverageTool, std::move(first), std::move(second), addToDataStep, graphKind, toolKind) {}

AverageMultiRunTool::AverageMultiRunTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                         std::int32_t graphKind)
    : AsMultiRunTool(std::move(first), std::move(second), addToDataStep, graphKind, L"TbAvgMultiRun") {
    showFirstOnGraphOnly(1);
}

std::wstring AverageMultiRunTool::shortName() const {
    return Phrase(L"CoefMinMultiRunToolFullName");
}

void AverageMultiRunTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    drawMean(context, graphKind, false);
}
