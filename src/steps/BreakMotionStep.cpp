/*
 * Runs a pull or push until the specimen breaks or a limit trips. The first run call sends the
 * break watches, the limits and then the move between beginSetup and endSetup; later calls only
 * report the state until handleNotify ends the step. A status bit counts only when its coefficient
 * is defined. The row given at construction chooses between speed and load rate and supplies the
 * limit commands and their status bits.
 */
#include "BreakMotionStep.h"

#include "ApplicationMessagePoster.h"
#include "ControllerCommandCodes.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

namespace {

// A load beyond any frame: the load-rate kinds end on a break or a limit only.
constexpr double kUnreachableLoad = 1000000.0;

// CoefSpeed, or CoefRate for the load-rate kinds.
const wchar_t* Pace(const BreakMotionStep::Row& row) {
    return row.atRate ? L"CoefRate" : L"CoefSpeed";
}

} // namespace

// The row is kept by reference, not copied, so it must outlive the step.
BreakMotionStep::BreakMotionStep(const Row& row)
    : PlainMotionStep(row.kind,
                      {L"CoefBreakPercent", L"CoefMinBreak", L"CoefBreakAfterDrop", Pace(row), L"CoefDistanceLimit",
                       L"CoefLoadLimit", L"CoefCollectData"},
                      {{{L"CoefBreakPercent", L"CoefMinBreak", Pace(row)},
                        {L"CoefDistanceLimit", L"CoefLoadLimit"},
                        {L"CoefCollectData"}}},
                      {L"CoefBreakPercent", Pace(row)}, true, true),
      m_row(row) {}

bool BreakMotionStep::doRunAction(KvRunStatus&) {
    // Done answers false and started answers true, so repeated calls do not send the commands
    // again.
    if (m_done)
        return false;
    if (m_started)
        return true;
    std::optional<double> speed;
    // The speed is settled before beginSetup, so a missing one returns without leaving a command
    // group open. The load-rate kinds skip this, since they use CoefRate.
    if (!m_row.atRate) {
        speed = speedBeforeGroup();
        if (!speed)
            return false;
    }
    beginSetup();
    sendBreakWatches();
    sendIfDefined(L"CoefLoadLimit", m_row.loadLimitCode);
    sendIfDefined(L"CoefDistanceLimit", m_row.distanceLimitCode);
    if (m_row.atRate)
        sendRateMove();
    else
        send(cControllerCommand_moveAtVelocity, direction(), *speed);
    endSetup();
    return true;
}

void BreakMotionStep::sendRateMove() {
    // A nonzero direction is a push, whose target load is negative: -1000000 against +1000000 for
    // a pull.
    const bool push = direction() != 0.0f;
    send(cControllerCommand_gotoLoadAtRate, push ? -kUnreachableLoad : kUnreachableLoad, direction(),
         definedNumber(L"CoefRate", 0.0));
    // Without a limit a pull keeps an unreachable maximum; a push sends no minimum, since a positive one
    // would stop it at once.
    sendIfDefined(L"CoefLoadLimit", m_row.loadLimitCode);
    if (!push && !isDefined(L"CoefLoadLimit"))
        send(m_row.loadLimitCode, kUnreachableLoad);
    if (!push)
        return;
    // The group is closed all the same when the reading fails.
    try {
        // With a distance limit of 10, a reading of 12 marks the move as a compression and a
        // reading of 8 does not. A pull has returned above and leaves the flag as it was.
        m_compression = StandDistanceReading() > PlainNumber(valueText(L"CoefDistanceLimit"));
    } catch (...) {
        setError(true, CannotFindText(valueText(L"CoefLoadLimit")), __FILE__, __LINE__);
    }
}

void BreakMotionStep::logEnd(const wchar_t* what, const wchar_t* key) const {
    if (m_row.logsEnd)
        ZendalOSServices::installed().writeDebugLog(std::wstring(what) + key + L"\n");
}

void BreakMotionStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // The first match wins, so one status ends the step once and a break goes before a limit. With
    // both break coefficients defined, 0xC00 ends it as CoefBreakPercent.
    if ((status & 0x800) && isDefined(L"CoefBreakPercent")) {
        endDone();
        logEnd(L"Completed: ", L"CoefBreakPercent");
    } else if ((status & 0x400) && isDefined(L"CoefMinBreak")) {
        endDone();
        logEnd(L"Completed: ", L"CoefMinBreak");
    } else if ((status & m_row.loadLimitBits) && isDefined(L"CoefLoadLimit")) {
        endWithException(L"Exception, Load Limit");
        logEnd(L"Exception: ", L"CoefLoadLimit");
    } else if ((status & m_row.distanceLimitBits) && isDefined(L"CoefDistanceLimit")) {
        endWithException(L"Exception, Distance Limit");
        logEnd(L"Exception: ", L"CoefDistanceLimit");
    }
}

bool BreakMotionStep::isValid() const {
    // Only the minimum break decides; an undefined break percentage or limit does not make the
    // step invalid.
    if (isDefined(L"CoefMinBreak"))
        return true;
    ApplicationMessagePoster::instance().postMessage(
        ZendalDataGuid(L"PermanentError"), ApplicationMessagePoster::kApplicationMessage,
        ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CannotRunMinBreakRequired")), {}, {}, {}, {});
    return false;
}

// Checks first, so an undefined limit reads as empty text and not as whatever value its
// coefficient holds.
std::wstring BreakMotionStep::definedText(const wchar_t* key) const {
    return isDefined(key) ? valueText(key) : std::wstring();
}

std::wstring BreakMotionStep::targetLoadText() const {
    return definedText(L"CoefLoadLimit");
}

std::wstring BreakMotionStep::targetDistanceText() const {
    return definedText(L"CoefDistanceLimit");
}
