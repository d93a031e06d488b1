/*
 * Counts the passes of a test and, while the count is below the limit, asks the engine through the
 * run status to go back to the starting step. Once the limit is reached, or a setting is
 * undefined, it marks itself done and the test goes on. The same two settings give the editor the
 * range of steps to mark as repeated.
 */
#include "KvLoopTestStep.h"

#include "EvaluateCoefficientValue.h"
#include "FlowStepSupport.h"
#include "KvNumberOfLoopsCoefficient.h"
#include "KvStartingStepCoefficient.h"
#include "PlainMotionStep.h"
#include "StepServices.h"

#include <cmath>

namespace {

constexpr const wchar_t* kStart = L"CoefStartingStep";
constexpr const wchar_t* kLoops = L"CoefNumberOfLoops";

} // namespace

KvLoopTestStep::KvLoopTestStep() {
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
    addCoefficient(MakeCounted<KvStartingStepCoefficient>(), 0);
    addCoefficient(MakeCounted<KvNumberOfLoopsCoefficient>(), 0);
}

std::wstring KvLoopTestStep::tabName() const {
    return StepPhrase(L"LoopStepTabName");
}

std::wstring KvLoopTestStep::stepName() const {
    return StepPhrase(L"LoopStepName");
}

KvCoefficientPtr KvLoopTestStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    return section == 0 ? keyCoefficient(row) : KvCoefficientPtr();
}

KvCoefficientPtr KvLoopTestStep::keyCoefficient(std::int32_t n) const {
    if (n == 0)
        return findCoefficient(ZendalDataGuid(kStart));
    if (n == 1)
        return findCoefficient(ZendalDataGuid(kLoops));
    return {};
}

void KvLoopTestStep::reset() {
    KvTestStep::reset();
    m_loopCount = 0;
}

bool KvLoopTestStep::doRunAction(KvRunStatus& status) {
    if (m_done || m_started)
        return false;
    BeginWatchGroup();
    const KvCoefficientPtr loops = RequiredCoefficient(*this, kLoops);
    const KvCoefficientPtr start = RequiredCoefficient(*this, kStart);
    // The count rises before it is compared, so it includes the pass just ending. With a limit of
    // 3, counts 1 and 2 loop back as loops 2 and 3, and count 3 ends the looping.
    if (IsDefined(loops))
        ++m_loopCount;
    if (!IsDefined(loops) || !IsDefined(start)) {
        m_done = true;
    } else {
        const std::wstring text = ValueText(*loops);
        try {
            // Fractions are cut off, so 2.9 allows 2 passes. A text that cannot be looked up gives
            // 0 and ends the looping at once.
            const std::int32_t limit =
                canLookupFormulaValue(text) ? static_cast<std::int32_t>(std::trunc(lookupFormulaValueAsDouble(text))) : 0;
            if (m_loopCount < limit) {
                status.loopSteps_ = true;
                status.loopToStep_ = WholeNumber(*start);
                status.loopNo_ = m_loopCount + 1;
            } else {
                m_done = true;
            }
        } catch (...) {
            setError(true, CannotFindText(text), __FILE__, __LINE__);
        }
    }
    // Reached on every path after BeginWatchGroup, the caught error included, so the group does
    // not stay open.
    EndStepNumberGroup(stepNumber());
    return false;
}

bool KvLoopTestStep::repeatRange(StepRange& range) const {
    const KvCoefficientPtr loops = findCoefficient(ZendalDataGuid(kLoops));
    const KvCoefficientPtr start = findCoefficient(ZendalDataGuid(kStart));
    if (!IsDefined(loops) || !IsDefined(start))
        return false;
    // A count that can be looked up always gets a range; otherwise a whole number of 1 or less
    // repeats nothing.
    if (!canLookupFormulaValue(ValueText(*loops)) && WholeNumber(*loops) <= 1)
        return false;
    SetBlueRange(range, WholeNumber(*start), stepNumber());
    return true;
}
