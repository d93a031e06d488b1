/*
 * Runs the moves that end at a target load, for pull and push and for a set speed or load rate,
 * with the differences held in the row passed to the constructor. doRunAction sends the break
 * watches, the distance limit and then the move as one setup group. The evaluated target is kept
 * both in the step and in the shared LastTargetLoad. handleNotify turns status bits into a normal
 * or exceptional end.
 */
#include "LoadMotionStep.h"

#include "ControllerCommandCodes.h"
#include "EvaluateCoefficientValue.h"
#include "LastTargetLoad.h"

namespace {

constexpr double kLoadUnset = 1e12;

// CoefSpeed, or CoefRate for the load-rate kinds.
const wchar_t* Pace(const LoadMotionStep::Row& row) {
    return row.atRate ? L"CoefRate" : L"CoefSpeed";
}

std::vector<const wchar_t*> LoadCoefficients(const LoadMotionStep::Row& row) {
    std::vector<const wchar_t*> keys{L"CoefTargetLoad",   Pace(row),       L"CoefDistanceLimit",
                                     L"CoefBreakPercent", L"CoefMinBreak", L"CoefBreakAfterDrop",
                                     L"CoefCollectData"};
    // Stored with a push step only; neither offered nor used.
    if (row.kind.push && !row.atRate)
        keys.push_back(L"CoefLoadLimit");
    return keys;
}

PlainMotionStep::Layout LoadLayout(const LoadMotionStep::Row& row) {
    return {{{L"CoefTargetLoad", Pace(row)},
             {L"CoefDistanceLimit", L"CoefBreakPercent", L"CoefMinBreak"},
             {L"CoefCollectData"}}};
}

} // namespace

LoadMotionStep::LoadMotionStep(const Row& row)
    : PlainMotionStep(row.kind, LoadCoefficients(row), LoadLayout(row), {L"CoefTargetLoad", Pace(row)},
                      !row.atRate, true),
      m_row(row) {
    // The load-rate kinds keep the pull's load types whatever their direction, but for the target.
    if (row.atRate) {
        required(L"CoefTargetLoad")->setLoadType(row.kind.push ? LoadType::kCompression : LoadType::kNone);
        required(L"CoefBreakAfterDrop")->setLoadType(LoadType::kCompression);
    }
}

bool LoadMotionStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    if (m_row.atRate && !isDefined(L"CoefTargetLoad")) {
        setError(true, L"Missing target load", __FILE__, __LINE__);
        return false;
    }
    // A rate kind reads its pace directly, with 0.0 when undefined; a speed kind can get no value
    // from speedBeforeGroup and then stops before any group is opened.
    const std::optional<double> speed =
        m_row.atRate ? std::optional<double>(definedNumber(L"CoefRate", 0.0)) : speedBeforeGroup();
    if (!speed)
        return false;
    beginSetup();
    sendBreakWatches();
    sendIfDefined(L"CoefDistanceLimit", m_row.distanceLimitCode);
    m_evaluatedTarget = kLoadUnset;
    // Marked unset before the evaluation, so an undefined or failing target cannot leave the
    // previous load looking current.
    LastTargetLoad().isSet = false;
    const KvCoefficientPtr target = required(L"CoefTargetLoad");
    // Only speed kinds arrive here without a target, as the rate kinds were turned back above.
    if (target->isUndefined()) {
        send(cControllerCommand_moveAtVelocity, direction(), *speed);
    } else {
        const std::wstring text = target->valueHolder()->toWideString();
        try {
            m_evaluatedTarget = EvaluateCoefficientValue(text);
            LastTargetLoad().isSet = true;
            LastTargetLoad().load = static_cast<float>(m_evaluatedTarget);
            send(m_row.atRate ? cControllerCommand_gotoLoadAtRate : cControllerCommand_gotoLoadAtVelocity,
                 m_evaluatedTarget, direction(), *speed);
            m_compression = StandDistanceReading() > PlainNumber(valueText(L"CoefDistanceLimit"));
        } catch (...) {
            setError(true, CannotFindText(text), __FILE__, __LINE__);
        }
    }
    // Reached after a failed evaluation too, so the group opened by beginSetup is closed either
    // way.
    endSetup();
    return true;
}

// The order of the tests sets the priority. Status 0x8C0 with CoefBreakPercent defined ends as a
// break exception although target bits are present; with it undefined, the same status ends as
// done if a target load is defined.
void LoadMotionStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // The bit first: most samples carry none, and then no coefficient is looked at.
    if ((status & 0x800) && isDefined(L"CoefBreakPercent"))
        endWithException(m_row.percentDropText);
    else if ((status & 0x400) && isDefined(L"CoefMinBreak"))
        endWithException(L"Exception, Min Break");
    else if ((status & 0x300) && isDefined(L"CoefDistanceLimit"))
        endWithException(L"Exception, Distance Limit");
    else if ((status & 0xC0) && isDefined(L"CoefTargetLoad"))
        endDone();
}

void LoadMotionStep::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    required(L"CoefTargetLoad")->renameReference(oldName, newName);
}

std::wstring LoadMotionStep::targetLoadText() const {
    return TargetText(*required(L"CoefTargetLoad"), m_evaluatedTarget);
}
