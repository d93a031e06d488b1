/*
 * Raises a request on the run status for the engine to judge the else part, then finishes within
 * the same call.
 */
#include "KvElseStep.h"

#include "StepServices.h"

KvElseStep::KvElseStep() {
    setSectionExpanded(0, true);
}

std::wstring KvElseStep::tabName() const {
    return StepPhrase(L"ElseStepTabName");
}

std::wstring KvElseStep::stepName() const {
    return StepPhrase(L"ElseStepName");
}

bool KvElseStep::doRunAction(KvRunStatus& status) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // Reached at most once until m_done is cleared, so one pass makes one request.
    status.checkElsePart_ = true;
    m_done = true;
    return false;
}

void KvElseStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}
