/*
 * Carries a text through the test program without acting on the run: the first doRunAction call
 * just marks the step as done.
 */
#include "KvCommentStep.h"

#include "KvPromptCoefficient.h"
#include "StepServices.h"

KvCommentStep::KvCommentStep() {
    addCoefficient(MakeCounted<KvPromptCoefficient>(), 0);
}

std::wstring KvCommentStep::tabName() const {
    return StepPhrase(L"CommentStepTabName");
}

std::wstring KvCommentStep::stepName() const {
    const KvCoefficientPtr prompt = findCoefficient(ZendalDataGuid(L"CoefPrompt"));
    // An empty prompt gives an empty name; the phrase does not stand in for it.
    return prompt ? prompt->valueHolder()->toWideString() : StepPhrase(L"CommentStepName");
}

bool KvCommentStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    m_done = true;
    return false;
}

void KvCommentStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}
