/*
 * Shows a message and holds the run until a countdown ends or the operator closes the popup.
 * doRunAction starts the timer if a duration is defined and posts the text; handleNotify then
 * checks for either ending at each notification. acceptAnswer switches a timed message over to
 * waiting for the operator.
 */
#include "KvTellStep.h"

#include "ApplicationMessagePoster.h"
#include "KvDurationCoefficient.h"
#include "KvPromptCoefficient.h"
#include "PopupDismissedFlag.h"
#include "StepServices.h"
#include "TestDesktopServices.h"
#include "VntConnectMailbox.h"

namespace {

} // namespace

KvTellStep::KvTellStep() {
    // Starts expired, so no prompt or remaining time is reported before the step runs.
    m_promptTimer.expire();
    addCoefficient(MakeCounted<KvDurationCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPromptCoefficient>(), 0);
}

std::wstring KvTellStep::tabName() const {
    return StepPhrase(L"TellStepTabName");
}

std::wstring KvTellStep::stepName() const {
    return StepPhrase(L"TellStepName");
}

KvCoefficientPtr KvTellStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const {
    if (section == 0 && row == 0 && column == 0)
        return findCoefficient(ZendalDataGuid(L"CoefDuration"));
    return {};
}

KvCoefficientPtr KvTellStep::keyCoefficient(std::int32_t /*n*/) const {
    return findCoefficient(ZendalDataGuid(L"CoefDuration"));
}

bool KvTellStep::hasDuration() const {
    const KvCoefficientPtr duration = findCoefficient(ZendalDataGuid(L"CoefDuration"));
    return !duration->isUndefined();
}

bool KvTellStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // Cleared before the message is posted, since a flag left set by an earlier popup would end
    // this step at its first notification.
    SetPopupDismissedFlag(false);
    const KvCoefficientPtr duration = findCoefficient(ZendalDataGuid(L"CoefDuration"));
    m_countingDown = !duration->isUndefined();
    if (m_countingDown)
        m_promptTimer.start(duration->numericValue());
    else
        m_promptTimer.expire();
    const std::wstring text = promptText();
    PostApplicationMessage(L"TimedMessage", text, L"5");
    VntConnectMailbox::instance().postScript(text);
    PostApplicationMessage(L"RegenToolbars");
    m_started = true;
    return true;
}

void KvTellStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    LogStepNotify(*this, status, io);
    // When time runs out the popup is still open and must be closed here; in the other branch it
    // has already been dismissed.
    if (m_countingDown && m_promptTimer.isExpired()) {
        TestDesktopServices::current().closeTopPopup();
        m_done = true;
    } else if (PopupDismissedFlag()) {
        m_done = true;
    }
}

bool KvTellStep::isPromptShowing() const {
    return hasDuration() && !m_promptTimer.isExpired();
}

std::wstring KvTellStep::promptText() const {
    return PlainPromptText(*this);
}

void KvTellStep::acceptAnswer(const std::wstring& /*answer*/) {
    // Clearing this flag matters as much as expiring the timer: an expired timer with the flag
    // still set would close the popup and end the step at the next notification.
    m_countingDown = false;
    m_promptTimer.expire();
}

bool KvTellStep::remainingTime(double& seconds) const {
    if (m_promptTimer.isExpired()) {
        seconds = 0.0;
        return false;
    }
    seconds = m_promptTimer.remaining();
    return true;
}
