/*
 * Starts one crosshead move with a single command group, then judges each status call until a
 * break, a limit or the target ends the step. doRunAction settles the speed first, then sends the
 * watches and the load limit ahead of the move, so that they are in place when it starts.
 * handleNotify does nothing before the step has started. The target number found at the start
 * stays in m_evaluatedTarget, from which targetDistanceText builds its text.
 */
#include "DistanceMotionStep.h"

#include "ControllerCommandCodes.h"
#include "EvaluateCoefficientValue.h"
#include "HardwareManager.h"
#include "KvExtensometerLimitCoefficient.h"
#include "OOP3d.h"

#include <cmath>

namespace {

// Stands for a target not evaluated. The header gives m_evaluatedTarget the same 1e12 as its
// initial value, so the two must change together.
constexpr double kDistanceUnset = 1e12;
// The position's third coordinate counts thousandths of the limit's unit.
constexpr double kExtensometerScale = 0.001;

// The extensometer limit must stay last in the second list: rowCount hides it by reporting one row
// fewer, which cuts off whatever stands at the end.
const PlainMotionStep::Layout kDistanceLayout{
    {{L"CoefTargetDistance", L"CoefSpeed"},
     {L"CoefLoadLimit", L"CoefBreakPercent", L"CoefMinBreak", L"CoefExtensometerLimit"},
     {L"CoefCollectData"}}};

} // namespace

// The row is kept by reference, so it must outlive the step. CoefBreakAfterDrop is among the
// coefficients but has no place in the layout.
DistanceMotionStep::DistanceMotionStep(const Row& row)
    : PlainMotionStep(row.kind,
                      {L"CoefTargetDistance", L"CoefSpeed", L"CoefLoadLimit", L"CoefBreakPercent", L"CoefMinBreak",
                       L"CoefBreakAfterDrop", L"CoefCollectData", L"CoefExtensometerLimit"},
                      kDistanceLayout, {L"CoefTargetDistance", L"CoefSpeed"}, true, true),
      m_row(row) {}

bool DistanceMotionStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // Resolved before beginSetup, so that a missing speed leaves without an opened command group.
    const std::optional<double> speed = speedBeforeGroup();
    if (!speed)
        return false;
    beginSetup();
    sendBreakWatches();
    sendIfDefined(L"CoefLoadLimit", m_row.loadLimitCode);
    // Cleared first, so that an undefined or unresolvable target does not leave the number of an
    // earlier evaluation behind.
    m_evaluatedTarget = kDistanceUnset;
    const KvCoefficientPtr target = required(L"CoefTargetDistance");
    if (target->isUndefined()) {
        // An open move cannot end at a target, because that branch of handleNotify needs
        // CoefTargetDistance defined; a break or a limit has to end it.
        send(cControllerCommand_moveAtVelocity, direction(), *speed);
        m_compression = true;
    } else {
        const std::wstring text = target->valueHolder()->toWideString();
        // The evaluation comes before the send, so a name that resolves to nothing throws with no
        // move sent. The catch keeps the exception here, and endSetup still closes the group.
        try {
            m_evaluatedTarget = EvaluateCoefficientValue(text);
            send(cControllerCommand_gotoDistanceAtVelocity, m_evaluatedTarget, *speed);
            m_compression = StandDistanceReading() > PlainNumber(text);
        } catch (...) {
            setError(true, CannotFindText(text), __FILE__, __LINE__);
        }
    }
    endSetup();
    return true;
}

void DistanceMotionStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // The order decides when several bits are set, and a bit counts only while its coefficient is
    // defined. Status 0xA00 holds 0x800 and 0x200: with CoefBreakPercent defined it ends as a
    // break, although the target's mask 0x300 matches too.
    if ((status & 0x800) && isDefined(L"CoefBreakPercent")) {
        endWithException(L"Exception, Break %Drop");
    } else if ((status & 0x400) && isDefined(L"CoefMinBreak")) {
        endWithException(L"Exception, Min Break");
    } else if ((status & m_row.loadLimitBit) && isDefined(L"CoefLoadLimit")) {
        endWithException(L"Exception, Load Limit");
    } else if ((status & 0x300) && isDefined(L"CoefTargetDistance")) {
        endDone();
    } else if (HardwareManager::instance().isExtensometerActive() && isDefined(L"CoefExtensometerLimit")) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double q = 0.0;
        OOP3d::instance().transformPosition(x, y, z, q);
        const double limit = PlainNumber(valueText(L"CoefExtensometerLimit"));
        // Compared by size, so the direction of travel does not matter: a limit of 2 becomes 2000,
        // and a z of -2100 ends the step.
        if (std::fabs(z) >= std::fabs(limit / kExtensometerScale))
            endWithException(L"Exception, Extensometer Break");
    }
}

std::int32_t DistanceMotionStep::rowCount(std::int32_t section) const {
    if (section == 1 && !HardwareManager::instance().isExtensometerActive())
        return PlainMotionStep::rowCount(section) - 1;
    return PlainMotionStep::rowCount(section);
}

// The target may be a name instead of a number; without the rename the next run would look for the
// old name.
void DistanceMotionStep::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    required(L"CoefTargetDistance")->renameReference(oldName, newName);
}

std::wstring DistanceMotionStep::targetDistanceText() const {
    return TargetText(*required(L"CoefTargetDistance"), m_evaluatedTarget);
}

void DistanceMotionStep::addMissingCoefficients() {
    if (!findCoefficient(ZendalDataGuid(L"CoefExtensometerLimit")))
        addCoefficient(MakeCounted<KvExtensometerLimitCoefficient>(), 0);
}
