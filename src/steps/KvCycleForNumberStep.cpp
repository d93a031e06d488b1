/*
 * Runs the steps from a starting step again until they have run a set number of times. An arrival
 * at this step raises the pass counter, reads the number afresh and either asks for a jump back
 * through the run status or marks the step done. The range shown for the repeat is taken from the
 * same two coefficients.
 */
#include "KvCycleForNumberStep.h"

#include "EvaluateCoefficientValue.h"
#include "FlowStepSupport.h"
#include "FormulaText.h"
#include "KvNumberOfCyclesCoefficient.h"
#include "KvStartingStepCoefficient.h"
#include "PlainMotionStep.h"

#include <cmath>

namespace {

constexpr const wchar_t* kCycles = L"CoefNumberOfCycles";

} // namespace

KvCycleForNumberStep::KvCycleForNumberStep() : CountingCycleStep(kCycles) {
    addCoefficient(MakeCounted<KvStartingStepCoefficient>(), 0);
    addCoefficient(MakeCounted<KvNumberOfCyclesCoefficient>(), 0);
}

bool KvCycleForNumberStep::doRunAction(KvRunStatus& status) {
    if (m_done || m_started)
        return false;
    BeginWatchGroup();
    const KvCoefficientPtr cycles = RequiredCoefficient(*this, kCycles);
    const KvCoefficientPtr start = startingStep();
    if (IsDefined(cycles))
        ++m_cycleCount;
    if (!IsDefined(cycles) || !IsDefined(start)) {
        m_done = true;
    } else {
        const std::wstring text = ValueText(*cycles);
        try {
            // A formula or variable is looked up again on each arrival and truncated, so 2.9 gives
            // 2.
            const std::int32_t count = canLookupFormulaValue(text)
                                           ? static_cast<std::int32_t>(std::trunc(lookupFormulaValueAsDouble(text)))
                                           : WholeNumber(*cycles);
            // The counter already includes the pass just ended. With a count of 3, arrivals 1 and
            // 2 jump back with cycleNo_ 2 and 3, and arrival 3 ends the cycle.
            if (m_cycleCount < count) {
                status.jumpSteps_ = true;
                status.jumpToStep_ = WholeNumber(*start);
                status.cycleNo_ = m_cycleCount + 1;
            } else {
                status.cycleNo_ = 0;
                status.endCycle_ = true;
                m_done = true;
            }
        } catch (...) {
            setError(true, CannotFindText(text), __FILE__, __LINE__);
        }
    }
    EndStepNumberGroup(stepNumber());
    return false;
}

bool KvCycleForNumberStep::repeatRange(StepRange& range) const {
    const KvCoefficientPtr cycles = findCoefficient(ZendalDataGuid(kCycles));
    const KvCoefficientPtr start = findCoefficient(ZendalDataGuid(L"CoefStartingStep"));
    if (!IsDefined(cycles) || !IsDefined(start))
        return false;
    // A plain number up to 1 repeats nothing and gets no range. A formula is not solved here, so
    // it gets one whatever its value.
    if (!IsFormulaText(ValueText(*cycles)) && WholeNumber(*cycles) <= 1)
        return false;
    SetBlueRange(range, WholeNumber(*start), stepNumber());
    return true;
}
