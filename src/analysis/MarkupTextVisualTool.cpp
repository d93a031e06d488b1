/*
 * Puts the operator's note on a graph as a text box with a target point. The constructor makes one
 * markup-text coefficient on the graph's vertical axis and hands it to the base. Drawing places
 * the box first and then writes the note at the drawn result point.
 */
#include "MarkupTextVisualTool.h"

#include "GraphKindTables.h"
#include "MarkupTextSuperCoefficient.h"

MarkupTextVisualTool::MarkupTextVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind)
    : TargetPointVisualTool(position, position) {
    m_toolId = L"TbMarkupText";
    makeToolKey();
    const std::int32_t inputAxis = GraphVerticalDataKind(graphKind);
    const KvCoefficientPtr coefficient(new MarkupTextSuperCoefficient(inputAxis, 0));
    coefficient->setDefaultModes();
    // Whether or not the test may be edited: a note belongs on the graph, not among the results.
    coefficient->setDisplayModes(L"No", L"No", L"Yes", L"Yes");
    adoptTargetCoefficient(coefficient, inputAxis, addToDataStep);
}

std::wstring MarkupTextVisualTool::shortName() const {
    return Phrase(L"CoefMarkupTextVisualToolFullName");
}

void MarkupTextVisualTool::drawBody(Context& context, std::int32_t, std::int32_t) {
    // The drawn point is read only after a successful placement; when placing fails the note is
    // not drawn.
    if (placeBoxAndTarget(context, getMarkupTextHeightRows()))
        drawPinnedText(context, m_drawnResultPoint.x, m_drawnResultPoint.y, getMarkupTextHeightRows());
}

void MarkupTextVisualTool::drawPinnedText(Context& context, double x, double y, std::int32_t) {
    if (graphCoefficientAt(0))
        drawTextBox(context, x, y, getStartPositionValueText(0));
}
