#include "BreakMotionStep.h"

#include "ApplicationMessagePoster.h"
#include "ControllerCommandCodes.h"
#include "ZendiTextManager.h"

namespace {

const PlainMotionStep::Layout kBreakLayout{{{L"CoefBreakPercent", L"CoefMinBreak", L"CoefSpeed"},
                                            {L"CoefDistanceLimit", L"CoefLoadLimit"},
                                            {L"CoefCollectData"}}};

} // namespace

BreakMotionStep::BreakMotionStep(const Row& row)
    : PlainMotionStep(row.kind,
                      {L"CoefBreakPercent", L"CoefMinBreak", L"CoefBreakAfterDrop", L"CoefSpeed", L"CoefDistanceLimit",
                       L"CoefLoadLimit", L"CoefCollectData"},
                      kBreakLayout, {L"CoefBreakPercent", L"CoefSpeed"}, true, true),
      m_row(row) {}

bool BreakMotionStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    beginSetup();
    sendIfDefined(L"CoefBreakPercent", cControllerCommand_setBreakPercent);
    sendIfDefined(L"CoefMinBreak", cControllerCommand_setMinBreak);
    sendIfDefined(L"CoefLoadLimit", m_row.loadLimitCode);
    sendIfDefined(L"CoefDistanceLimit", m_row.distanceLimitCode);
    send(cControllerCommand_moveAtVelocity, direction(), getSpeed());
    endSetup();
    return true;
}

void BreakMotionStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    if ((status & 0x800) && isDefined(L"CoefBreakPercent"))
        endDone();
    else if ((status & 0x400) && isDefined(L"CoefMinBreak"))
        endDone();
    else if ((status & m_row.loadLimitBit) && isDefined(L"CoefLoadLimit"))
        endWithException(L"Exception, Load Limit");
    else if ((status & m_row.distanceLimitBit) && isDefined(L"CoefDistanceLimit"))
        endWithException(L"Exception, Distance Limit");
}

bool BreakMotionStep::isValid() const {
    if (isDefined(L"CoefMinBreak"))
        return true;
    ApplicationMessagePoster::instance().postMessage(
        ZendalDataGuid(L"PermanentError"), ApplicationMessagePoster::kApplicationMessage,
        ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CannotRunMinBreakRequired")), {}, {}, {}, {});
    return false;
}

std::wstring BreakMotionStep::definedText(const wchar_t* key) const {
    return isDefined(key) ? valueText(key) : std::wstring();
}

std::wstring BreakMotionStep::targetLoadText() const {
    return definedText(L"CoefLoadLimit");
}

std::wstring BreakMotionStep::targetDistanceText() const {
    return definedText(L"CoefDistanceLimit");
}
