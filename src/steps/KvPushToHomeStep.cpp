/*
 * Returns the crosshead to the home position recorded by the test. doRunAction checks that a test
 * and a home exist, then sends the optional load limit and the move between beginSetup and
 * endSetup. handleNotify later ends the step from the controller's status bits.
 */
#include "KvPushToHomeStep.h"

#include "ApplicationMessagePoster.h"
#include "BaseException.h"
#include "ControllerCommandCodes.h"
#include "KvTest.h"
#include "ZendiTextManager.h"

namespace {

const PlainMotionStep::Kind kHome{L"KvPushToHomeStep", L"Home", 540, 541, false};

const PlainMotionStep::Layout kHomeLayout{{{L"CoefSpeed"}, {L"CoefLoadLimit"}, {L"CoefCollectData"}}};

} // namespace

KvPushToHomeStep::KvPushToHomeStep()
    : PlainMotionStep(kHome,
                      {L"CoefSpeed", L"CoefDistanceLimit", L"CoefLoadLimit", L"CoefBreakPercent",
                       L"CoefBreakAfterDrop", L"CoefCollectData"},
                      kHomeLayout, {L"CoefSpeed", nullptr}, false, false) {
    required(L"CoefCollectData")->setValueText(L"No");
}

bool KvPushToHomeStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    // Repeated calls while the step runs must not send the move again.
    if (m_started)
        return true;
    if (!gKvTestPtr)
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    if (!gKvTestPtr->homeSet()) {
        setError(true, L"Cannot Return to Home, No Home Set", __FILE__, __LINE__);
        ApplicationMessagePoster::instance().postMessage(
            ZendalDataGuid(L"PermanentError"), ApplicationMessagePoster::kApplicationMessage,
            ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CannotReturnHome")), {}, {}, {}, {});
        return false;
    }
    const std::optional<double> speed = speedBeforeGroup();
    if (!speed)
        return false;
    beginSetup();
    sendIfDefined(L"CoefLoadLimit", cControllerCommand_setMinLoadForMove);
    send(cControllerCommand_gotoWorldDistanceAtVelocity, static_cast<float>(gKvTestPtr->homeDistance()),
         *speed);
    endSetup();
    return true;
}

void KvPushToHomeStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (!m_started)
        return;
    logNotify(status, io);
    // The load bit is tested first: status 0x140 ends as an exception when CoefLoadLimit is
    // defined, but as done when it is not, because 0x100 then matches the second test.
    if ((status & 0x40) && isDefined(L"CoefLoadLimit"))
        endWithException(L"Exception, Load Limit");
    else if (status & 0x300)
        endDone();
}
