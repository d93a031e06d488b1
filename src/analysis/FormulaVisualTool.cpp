/*
 * Wraps one formula coefficient in a graph tool and draws its result box, with an arrow head at
 * the target point. The constructor creates the coefficient, chooses its display modes and hands
 * it to the base class. Drawing depends on the base class placing the box and target first, and
 * nothing is drawn when that fails.
 */
#include "FormulaVisualTool.h"

#include "FormulaSuperCoefficient.h"
#include "GraphKindTables.h"
#include "ToolSetup.h"

namespace {

constexpr std::int32_t kScalarDataKind = 13;
constexpr double kArrowPixels = 15.0;
constexpr ColorValue kBlack{0, 0, 0, 0, false};
constexpr ColorValue kFormulaWhite{255, 255, 255, 0, false};

} // namespace

FormulaVisualTool::FormulaVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind)
    : TargetPointVisualTool(position, position) {
    m_toolId = L"TbFormula";
    makeToolKey();
    const KvCoefficientPtr coefficient(new FormulaSuperCoefficient(kScalarDataKind, kScalarDataKind));
    coefficient->setDefaultModes();
    if (CanEditCurrentTest())
        coefficient->setDisplayModes(L"Yes", L"Yes", L"No", L"Yes");
    else
        coefficient->setDisplayModes(L"No", L"No", L"Yes", L"Yes");
    adoptTargetCoefficient(coefficient, GraphVerticalDataKind(graphKind), addToDataStep);
}

std::wstring FormulaVisualTool::shortName() const {
    return Phrase(L"CoefFormulaVisualToolFullName");
}

std::wstring FormulaVisualTool::getTitleText() const {
    return coefficientCount() > 0 ? Phrase(L"CoefFormulaVisualToolFullName") : std::wstring();
}

void FormulaVisualTool::drawBody(Context& context, std::int32_t, std::int32_t) {
    if (!placeBoxAndTarget(context, shownCoefficientCount()))
        return;
    Mapping& mapping = context.mapping();
    // The arrow head belongs to pass 20 alone, while the box below is drawn on whichever pass gets
    // this far.
    if (getDrawPass() == 20) {
        const Rect box = getBoxRect();
        const Vector3D tip(m_drawnResultPoint.x, m_drawnResultPoint.y, 0.0);
        // Runs from the tip to the middle of the box: a box at x 100 with width 40 and a tip at x
        // 50 give 70.
        const Vector3D towardsBox(box.m_x + box.m_width * 0.5 - tip.x(),
                                  box.m_y + box.m_height * 0.5 - tip.y(), 0.0);
        context.drawArrowHead(tip, towardsBox, mapping.lengthToWorld(kArrowPixels), false, kBlack);
    }
    drawCoefficientBox(context, m_drawnResultPoint.x, m_drawnResultPoint.y, kFormulaWhite);
}
