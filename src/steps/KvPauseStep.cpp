/*
 * Pauses the extensometers and keeps the test waiting until a countdown of unpaused time has run
 * out. The run action starts the countdown once and then only reports that the step is busy; the
 * notifies hold or release the timer and mark the step done.
 */
#include "KvPauseStep.h"

#include "ControllerCommandCodes.h"
#include "KvCollectDataCoefficient.h"
#include "StepServices.h"
#include "TestDesktopServices.h"

KvPauseStep::KvPauseStep() {
    m_pauseTimer.expire();
    setWaitsForSamplesDefault(true);
    setWaitsForSamples(true);
    setSectionExpanded(0, true);
    addCoefficient(MakeCounted<KvCollectDataCoefficient>(), 0);
}

std::wstring KvPauseStep::tabName() const {
    return StepPhrase(L"PauseStepTabName");
}

std::wstring KvPauseStep::stepName() const {
    return StepPhrase(L"PauseStepName");
}

KvCoefficientPtr KvPauseStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const {
    if (section == 0 && row == 0 && column == 0)
        return findCoefficient(ZendalDataGuid(L"CoefDuration"));
    return {};
}

bool KvPauseStep::remainingTime(double& seconds) const {
    // Even this const query updates the timer, which is why the timer is mutable.
    followPauseState();
    seconds = 0.0;
    return false;
}

void KvPauseStep::followPauseState() const {
    if (AreExtensometersPaused())
        m_pauseTimer.pause();
    else
        m_pauseTimer.resume();
}

bool KvPauseStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    beginCommands();
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
    endCommands();
    // The pause is requested before the timer starts, so that followPauseState below can find it
    // in force.
    PauseExtensometers(true);
    m_pauseTimer.start(kResumeSeconds);
    // Held from the start, so a pause whose first notify comes late still waits for the resume.
    followPauseState();
    m_started = true;
    return true;
}

void KvPauseStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    LogStepNotify(*this, status, io);
    // The timer is brought in line with the pause state before its expiry is tested.
    followPauseState();
    if (m_pauseTimer.isExpired())
        m_done = true;
}
