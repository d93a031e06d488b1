/*
 * Holds the position or the load for a set time: doRunAction sends one command group and starts
 * the timer, and handleNotify ends the step on a watch, a limit or the timer's expiry. The row's
 * holdsLoad selects the coefficients, the editor layout, the limits and the hold command. Whoever
 * reads the timer's expiry calls followPause first, which is also why the timer is mutable:
 * remainingTime is const.
 */
#include "HoldStep.h"

#include "ControllerCommandCodes.h"
#include "EvaluateCoefficientValue.h"
#include "HardwareManager.h"
#include "LastTargetLoad.h"
#include "StepServices.h"
#include "TestDesktopServices.h"

namespace {

std::vector<const wchar_t*> HoldCoefficients(bool holdsLoad) {
    // CoefLoadLimit of a distance hold is stored only; neither offered nor used.
    if (holdsLoad)
        return {L"CoefDuration", L"CoefDistanceLimit",  L"CoefTravelLimit", L"CoefBreakPercent",
                L"CoefMinBreak", L"CoefBreakAfterDrop", L"CoefCollectData"};
    return {L"CoefDuration", L"CoefLoadLimit",      L"CoefBreakPercent",
            L"CoefMinBreak", L"CoefBreakAfterDrop", L"CoefCollectData"};
}

// CoefTravelLimit must stay first in the second list of a load hold, because coefficientAt
// replaces exactly that place, section 1 row 0, with the distance limit.
PlainMotionStep::Layout HoldLayout(bool holdsLoad) {
    if (holdsLoad)
        return {{{L"CoefDuration"},
                 {L"CoefTravelLimit", L"CoefBreakPercent", L"CoefMinBreak"},
                 {L"CoefCollectData"}}};
    return {{{L"CoefDuration"}, {L"CoefBreakPercent", L"CoefMinBreak"}, {L"CoefCollectData"}}};
}

} // namespace

void SendHoldCommand(bool holdsLoad) {
    if (!holdsLoad)
        SendStepCommand(cControllerCommand_holdDistance);
    else if (LastTargetLoad().isSet)
        SendStepCommand(cControllerCommand_holdAtLoad, LastTargetLoad().load);
    else
        SendStepCommand(cControllerCommand_holdLoad);
}

// Keeps a reference to the row, which must live as long as the step.
HoldStep::HoldStep(const Row& row)
    : PlainMotionStep(row.kind, HoldCoefficients(row.holdsLoad), HoldLayout(row.holdsLoad),
                      {L"CoefDuration", nullptr}, false, true),
      m_row(row) {}

bool HoldStep::holdsTravelLimit() const {
    return m_row.holdsLoad && findCoefficient(ZendalDataGuid(L"CoefTravelLimit"));
}

bool HoldStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    beginCommands();
    send(cControllerCommand_resetWatches);
    if (m_row.holdsLoad)
        send(cControllerCommand_resetFoundLimits);
    sendBreakWatches();
    // Just one of the two limits is sent: the distance limit has its turn only in a load hold that
    // has no travel limit. Both go out ahead of the hold command.
    if (holdsTravelLimit())
        sendIfDefined(L"CoefTravelLimit", cControllerCommand_setMinMaxTravelForMove);
    else if (m_row.holdsLoad)
        sendIfDefined(L"CoefDistanceLimit", cControllerCommand_setMaxDistanceForMove);
    if (isDefined(L"CoefDuration")) {
        // Sent before the duration is evaluated: a text that cannot be resolved leaves the hold
        // commanded, the error set and the timer not started.
        SendHoldCommand(m_row.holdsLoad);
        const std::wstring text = valueText(L"CoefDuration");
        try {
            m_holdTimer.start(EvaluateCoefficientValue(text));
        } catch (...) {
            setError(true, CannotFindText(text), __FILE__, __LINE__);
        }
    } else {
        // Nothing to hold: the engine moves on at once.
        m_done = true;
    }
    // Closes the group on each path, also after an error or without a duration.
    endSetup();
    return !m_done;
}

void HoldStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // A distance hold gets mask 0, which no status can match, so its limit entries stay silent. In
    // a load hold both limits share 0x300, and the null key takes the travel entry out when the
    // step has none.
    const std::int32_t limitBits = m_row.holdsLoad ? 0x300 : 0;
    if (endedByWatch(status, {{0x800, L"CoefBreakPercent", L"Exception, Break %Drop"},
                              {0x400, L"CoefMinBreak", L"Exception, Min Break"},
                              {limitBits, holdsTravelLimit() ? L"CoefTravelLimit" : nullptr, L"Travel Limit"},
                              {limitBits, L"CoefDistanceLimit", L"Exception, Distance Limit"}}))
        return;
    // The pause state is applied before the expiry is read; in the other order a pause that has
    // just begun could still let the hold run out.
    followPause();
    if (m_holdTimer.isExpired())
        m_done = true;
}

// For a load hold without a travel limit, section 1 row 0 answers the distance limit in any
// column; other places keep the layout's answer.
KvCoefficientPtr HoldStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const {
    if (m_row.holdsLoad && section == 1 && row == 0 && !holdsTravelLimit())
        return findCoefficient(ZendalDataGuid(L"CoefDistanceLimit"));
    return PlainMotionStep::coefficientAt(section, row, column);
}

// False means that no time is left to show, either because the timer was not started or because it
// has run out; seconds is then 0.
bool HoldStep::remainingTime(double& seconds) const {
    seconds = 0.0;
    if (!m_holdTimer.isStarted())
        return false;
    followPause();
    if (m_holdTimer.isExpired())
        return false;
    seconds = m_holdTimer.remaining();
    return true;
}

// A load hold has no speed coefficient in its list, so it reports a speed unconditionally and
// getSpeed takes it from the hardware.
bool HoldStep::hasSpeed() const {
    return m_row.holdsLoad || PlainMotionStep::hasSpeed();
}

double HoldStep::getSpeed() const {
    return m_row.holdsLoad ? HardwareManager::instance().velocity() : PlainMotionStep::getSpeed();
}

// Runs on each status call and each query of a started timer, so pause and resume are repeated
// without a change of state, and the timer has to accept that.
void HoldStep::followPause() const {
    if (AreExtensometersPaused())
        m_holdTimer.pause();
    else
        m_holdTimer.resume();
}
