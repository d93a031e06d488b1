/*
 * Repeats a range of steps until a set time has run out. stepChanged starts the timer on the
 * starting step of the first pass, and doRunAction, at the end of the range, either finishes the
 * cycle or writes the jump back into the run status. The cycle count links the two: once it has
 * left 0 the timer is not restarted, so the time covers all passes together.
 */
#include "KvCycleForDurationStep.h"

#include "EvaluateCoefficientValue.h"
#include "FlowStepSupport.h"
#include "FormulaText.h"
#include "KvDurationCoefficient.h"
#include "KvStartingStepCoefficient.h"
#include "PlainMotionStep.h"

namespace {

constexpr const wchar_t* kDuration = L"CoefDuration";

} // namespace

KvCycleForDurationStep::KvCycleForDurationStep() : CountingCycleStep(kDuration) {
    addCoefficient(MakeCounted<KvStartingStepCoefficient>(), 0);
    addCoefficient(MakeCounted<KvDurationCoefficient>(), 0);
}

void KvCycleForDurationStep::reset() {
    CountingCycleStep::reset();
    m_timerStartTick = 0;
    m_timerDuration = 0.0;
}

void KvCycleForDurationStep::stepChanged(std::int32_t currentStepNo, std::int32_t /*ownStepNo*/) {
    const KvCoefficientPtr duration = findCoefficient(ZendalDataGuid(kDuration));
    const KvCoefficientPtr start = findCoefficient(ZendalDataGuid(L"CoefStartingStep"));
    if (!IsDefined(duration) || !IsDefined(start) || m_cycleCount != 0 || currentStepNo != WholeNumber(*start))
        return;
    // Restarted at every tick on the starting step of the first pass: the time counts from leaving it.
    const std::wstring text = ValueText(*duration);
    // A throw while the text is evaluated leaves the timer as it was and becomes the step's error.
    try {
        const double seconds = EvaluateCoefficientValue(text);
        m_cycleTimer.start(seconds);
        m_timerStartTick = static_cast<std::int32_t>(m_cycleTimer.startTick());
        m_timerDuration = seconds;
    } catch (...) {
        setError(true, CannotFindText(text), __FILE__, __LINE__);
    }
}

bool KvCycleForDurationStep::doRunAction(KvRunStatus& status) {
    if (m_done || m_started)
        return false;
    BeginWatchGroup();
    const KvCoefficientPtr duration = RequiredCoefficient(*this, kDuration);
    const KvCoefficientPtr start = startingStep();
    // The time is tested only here, so a pass under way is completed: with 10 s set and this step
    // reached at 4, 8 and 12 s, the cycle ends at 12 s.
    if (!IsDefined(duration) || !IsDefined(start) || m_cycleTimer.isExpired()) {
        m_done = true;
    } else {
        ++m_cycleCount;
        status.jumpSteps_ = true;
        status.jumpToStep_ = WholeNumber(*start);
        // The count holds finished passes, the status the pass about to begin: after the first
        // pass they are 1 and 2.
        status.cycleNo_ = m_cycleCount + 1;
        status.cycleStartTick_ = m_timerStartTick;
        status.cycleDuration_ = m_timerDuration;
    }
    EndStepNumberGroup(stepNumber());
    return false;
}

bool KvCycleForDurationStep::repeatRange(StepRange& range) const {
    const KvCoefficientPtr duration = findCoefficient(ZendalDataGuid(kDuration));
    const KvCoefficientPtr start = findCoefficient(ZendalDataGuid(L"CoefStartingStep"));
    if (!IsDefined(duration) || !IsDefined(start))
        return false;
    const std::wstring text = ValueText(*duration);
    // A formula is not evaluated here and always counts as a range; a plain number has to be above
    // 0.
    if (!IsFormulaText(text) && PlainNumber(text) <= 0.0)
        return false;
    SetBlueRange(range, WholeNumber(*start), stepNumber());
    return true;
}
