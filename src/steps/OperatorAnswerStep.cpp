#include "OperatorAnswerStep.h"

#include "StepServices.h"

void OperatorAnswerStep::reset() {
    KvTestStep::reset();
    m_answered = false;
    m_answerText.clear();
}

void OperatorAnswerStep::resetForJump() {
    // As a new start: the replay index goes back to the first sample too.
    OperatorAnswerStep::reset();
}

void OperatorAnswerStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    LogStepNotify(*this, status, io);
    if (m_answered)
        m_done = true;
}
