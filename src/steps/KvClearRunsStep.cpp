/*
 * Empties the current test of its runs in one call; m_done is set straight after, so a repeated
 * call does not clear again.
 */
#include "KvClearRunsStep.h"

#include "KvTest.h"
#include "StepServices.h"

KvClearRunsStep::KvClearRunsStep() {
    setSectionExpanded(0, true);
}

std::wstring KvClearRunsStep::tabName() const {
    return StepPhrase(L"ClearRunsTabName");
}

std::wstring KvClearRunsStep::stepName() const {
    return StepPhrase(L"ClearRunsStepName");
}

bool KvClearRunsStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // Needs a current test, as the pointer is used without a null test.
    gKvTestPtr->clearRuns();
    m_done = true;
    return false;
}

void KvClearRunsStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}
