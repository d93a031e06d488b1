/*
 * Ends a test early from inside its step list. The constructor adds one coefficient, the single
 * editor cell and the key coefficient both look it up by kEndWithError, and its value decides at
 * run time which way the test ends.
 */
#include "KvEndTestStep.h"

#include "FlowStepSupport.h"
#include "KvEndWithErrorCoefficient.h"
#include "StepServices.h"

namespace {

constexpr const wchar_t* kEndWithError = L"CoefEndWithError";

} // namespace

KvEndTestStep::KvEndTestStep() {
    setSectionExpanded(0, true);
    addCoefficient(MakeCounted<KvEndWithErrorCoefficient>(), 0);
}

std::wstring KvEndTestStep::tabName() const {
    return StepPhrase(L"EndTestStepTabName");
}

std::wstring KvEndTestStep::stepName() const {
    return StepPhrase(L"EndTestStepName");
}

KvCoefficientPtr KvEndTestStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const {
    return section == 0 && row == 0 && column == 0 ? findCoefficient(ZendalDataGuid(kEndWithError)) : KvCoefficientPtr();
}

KvCoefficientPtr KvEndTestStep::keyCoefficient(std::int32_t n) const {
    return n == 0 ? findCoefficient(ZendalDataGuid(kEndWithError)) : KvCoefficientPtr();
}

bool KvEndTestStep::doRunAction(KvRunStatus& status) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // Set before the branch, so the step counts as done on the error way out too.
    m_done = true;
    // Only the exact text "Yes" raises the error, and skipToEnd_ is then left alone.
    if (ValueText(*RequiredCoefficient(*this, kEndWithError)) == L"Yes")
        setError(true, L"End Test Step", __FILE__, __LINE__);
    else
        status.skipToEnd_ = true;
    return false;
}

void KvEndTestStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}
