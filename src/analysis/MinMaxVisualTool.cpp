/*
 * Builds and draws the minimum and maximum tools, for one run and over the selected runs. A tool
 * creates its extreme coefficients through addSideCoefficients with its own tool kind, and that
 * kind decides which algorithm they compute. The single-run tool draws its range and dot through a
 * shared helper; the multi-run tool looks up the run that holds the extreme and marks the point
 * from that run's values.
 */
#include "MinMaxVisualTool.h"

#include "KvTest.h"
#include "MinMaxSuperCoefficient.h"
#include "RunCurve.h"
#include "ToolCurveMemo.h"

#include <utility>

namespace {

constexpr ColorValue kMinMaxGrey{128, 128, 128, 0, false};

} // namespace

MinMaxVisualTool::MinMaxVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                   std::int32_t graphKind, bool minimum, const std::wstring& toolKind)
    : WithSideCoefficients({}, std::move(first), std::move(second)) {
    m_toolId = toolKind;
    makeToolKey();
    addSideCoefficients(graphKind, addToDataStep, [&](std::int32_t vertical, std::int32_t resultType) {
        // The kind goes into the coefficient too: anything but TbMinMax makes it a multi-run
        // extreme.
        return KvCoefficientPtr(new MinMaxSuperCoefficient(vertical, resultType, minimum, toolKind));
    });
}

// The picker offers a minimum and a maximum tool: each is named as its results are ("Minimum", "Maximum").
std::wstring MinMaxVisualTool::shortName() const {
    // Without coefficients there is no result name to take, so the tool's own phrase stands in.
    return coefficientCount() == 0 ? Phrase(L"CoefMinMaxVisualToolFullName") : coefficientAt(0)->fullName();
}

void MinMaxVisualTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    DrawRangeWithResultDot(*this, context, graphKind);
}

MinMaxMultiRunTool::MinMaxMultiRunTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                       std::int32_t graphKind, bool minimum)
    : AsMultiRunTool(std::move(first), std::move(second), addToDataStep, graphKind, minimum,
                     L"TbMinMultiRun") {
    showFirstOnGraphOnly(2);
}

// The same phrase as the multi-run average's.
std::wstring MinMaxMultiRunTool::shortName() const {
    return Phrase(L"CoefMinMultiRunToolFullName");
}

void MinMaxMultiRunTool::drawBody(Context& context, std::int32_t graphKind, std::int32_t) {
    if (!canDraw())
        return;
    drawTwoPositions(context, graphKind);
    const KvCoefficientPtr first = coefficientAt(0);
    // The extreme may lie on a run other than the selected one; the coefficient remembers which.
    const KvRunPtr holder = gKvTestPtr->findRunById(first->getRunId());
    if (holder) {
        m_markerColour = kMinMaxGrey;
        double x = 0.0;
        double y = 0.0;
        double third = 0.0;
        // Mostly the selected run, whose series are kept for each view.
        const bool found = holder.get() == CurrentTestSelectedRun().get()
                               ? ToolValuesAtIndex(*holder, graphKind, first->getResultIndex(), x, y)
                               : RunValuesAtIndex(holder->runId(), std::as_const(*holder).samples(),
                                                  graphKind, first->getResultIndex(), x, y, third);
        if (found) {
            m_resultPoint = {x, y};
            m_drawnResultPoint = m_resultPoint;
            if (isValueSet())
                drawResultDot(context, graphKind);
        }
    }
    // Still runs when the holding run is not found or its point cannot be read; only the dot is
    // then left out.
    drawResult(context, graphKind);
}
