/*
 * Repeats earlier steps for as long as a formula stays true. The formula is solved on arrival,
 * after the steps have run, so they run at least once even when it is false from the start. While
 * it holds, the run status carries the jump back to the starting step and the number of the next
 * pass; once it is false, the step marks itself done. The editor side adds a formula box to the
 * common form.
 */
#include "KvCycleWhileTrueStep.h"

#include "FlowStepSupport.h"
#include "KvFormulaCoefficient.h"
#include "KvStartingStepCoefficient.h"
#include "ZendalOSServices.h"

#include <cmath>

namespace {

constexpr const wchar_t* kWhileFormula = L"CoefFormula";
// Truth is distance from zero, not sign: 1e-8 ends the cycle, while -1 repeats it just as 1 does.
constexpr double kWhileFalseBelow = 5e-8;

} // namespace

KvCycleWhileTrueStep::KvCycleWhileTrueStep() : CyclingStep(1, L"CoefStartingStep", kWhileFormula) {
    addCoefficient(MakeCounted<KvStartingStepCoefficient>(), 0);
    addCoefficient(MakeCounted<KvFormulaCoefficient>(), 0);
}

std::int32_t KvCycleWhileTrueStep::contentHeight(bool /*allExpanded*/) const {
    return 120;
}

void KvCycleWhileTrueStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t height,
                                           std::int32_t extra) {
    KvTestStep::buildEditorForm(page, width, height, extra);
    if (KvFormulaCoefficient* formula = AsFormulaCoefficient(findCoefficient(ZendalDataGuid(kWhileFormula))))
        AddFormulaBox(page, width, formula->formula());
}

void KvCycleWhileTrueStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool /*panel*/) {
    drawBoxedRow(dc, width, height);
}

KvCoefficientPtr KvCycleWhileTrueStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    return section == 0 && row == 0 ? keyCoefficient(0) : KvCoefficientPtr();
}

bool KvCycleWhileTrueStep::doRunAction(KvRunStatus& status) {
    if (m_done || m_started)
        return false;
    KvFormulaCoefficient* const formula =
        AsFormulaCoefficient(findCoefficient(ZendalDataGuid(kWhileFormula)));
    if (!formula)
        return false;
    const KvCoefficientPtr start = startingStep();
    // Without a starting step there is no target to jump to, so the step is done at once and the
    // formula is not solved.
    if (!IsDefined(start)) {
        m_done = true;
        return false;
    }
    ++m_cycleCount;
    double value = 0.0;
    if (!SolveOverRunResults(*formula->formula(), value)) {
        setError(true, L"Could not solve formula", __FILE__, __LINE__);
    } else if (std::fabs(value) <= kWhileFalseBelow) {
        m_done = true;
        ZendalOSServices::installed().writeDebugLog(L"Cycle condition is FALSE\n");
    } else {
        status.jumpSteps_ = true;
        status.jumpToStep_ = WholeNumber(*start);
        // m_cycleCount holds the passes already run, so after the first one the next is number 2.
        status.cycleNo_ = m_cycleCount + 1;
        ZendalOSServices::installed().writeDebugLog(L"Cycle condition is TRUE\n");
    }
    return false;
}

bool KvCycleWhileTrueStep::repeatRange(StepRange& range) const {
    const KvCoefficientPtr start = findCoefficient(ZendalDataGuid(L"CoefStartingStep"));
    if (!IsDefined(start))
        return false;
    SetBlueRange(range, WholeNumber(*start), stepNumber());
    return true;
}

std::int32_t KvCycleWhileTrueStep::extraEditorHeight() const {
    return FormulaEditorExtraHeight();
}
