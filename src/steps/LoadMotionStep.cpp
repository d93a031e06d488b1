#include "LoadMotionStep.h"

#include "ControllerCommandCodes.h"
#include "EvaluateCoefficientValue.h"
#include "LastTargetLoad.h"

namespace {

constexpr double kUnset = 1e12;

std::vector<const wchar_t*> LoadCoefficients(bool push) {
    std::vector<const wchar_t*> keys{L"CoefTargetLoad",   L"CoefSpeed",          L"CoefDistanceLimit",
                                     L"CoefBreakPercent", L"CoefMinBreak",       L"CoefBreakAfterDrop",
                                     L"CoefCollectData"};
    // Stored with a push step only; neither offered nor used.
    if (push)
        keys.push_back(L"CoefLoadLimit");
    return keys;
}

const PlainMotionStep::Layout kLoadLayout{{{L"CoefTargetLoad", L"CoefSpeed"},
                                           {L"CoefDistanceLimit", L"CoefBreakPercent", L"CoefMinBreak"},
                                           {L"CoefCollectData"}}};

} // namespace

LoadMotionStep::LoadMotionStep(const Row& row)
    : PlainMotionStep(row.kind, LoadCoefficients(row.kind.push), kLoadLayout, {L"CoefTargetLoad", L"CoefSpeed"},
                      true, true),
      m_row(row) {}

bool LoadMotionStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    beginSetup();
    sendIfDefined(L"CoefBreakPercent", cControllerCommand_setBreakPercent);
    sendIfDefined(L"CoefMinBreak", cControllerCommand_setMinBreak);
    sendIfDefined(L"CoefDistanceLimit", m_row.distanceLimitCode);
    const double speed = getSpeed();
    m_evaluatedTarget = kUnset;
    LastTargetLoad().isSet = false;
    const KvCoefficientPtr target = required(L"CoefTargetLoad");
    if (target->isUndefined()) {
        send(cControllerCommand_moveAtVelocity, direction(), speed);
    } else {
        const std::wstring text = target->valueHolder()->toWideString();
        try {
            m_evaluatedTarget = EvaluateCoefficientValue(text);
            LastTargetLoad().isSet = true;
            LastTargetLoad().load = static_cast<float>(m_evaluatedTarget);
            send(cControllerCommand_gotoLoadAtVelocity, m_evaluatedTarget, direction(), speed);
            m_compression = StandDistanceReading() > PlainNumber(valueText(L"CoefDistanceLimit"));
        } catch (...) {
            setError(true, CannotFindText(text), __FILE__, __LINE__);
        }
    }
    endSetup();
    return true;
}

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
