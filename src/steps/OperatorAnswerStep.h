#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// A step that shows the operator a prompt and waits for the answer: it is done at the first notify
// after the answer came. A reset (also for a jump, replaying from the first sample) forgets the answer.
// GUI thread only.
class OperatorAnswerStep : public KvTestStep {
public:
    void reset() override;
    void resetForJump() override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    bool awaitsAnswer() const override { return !m_answered; }

    bool isAnswered() const { return m_answered; }
    const std::wstring& answerText() const { return m_answerText; }

protected:
    bool m_answered = false;
    std::wstring m_answerText;
};
