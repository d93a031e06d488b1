/*
 * Sends the controller a height-mode move or its undoing as command groups, then closes the popups
 * through a small state machine. startMove must come before retractToStart, which returns to the
 * position that startMove recorded. cancelMove and retractToStart only set kRetractRequested; tick
 * starts the delay on one frame and posts "RemovePopups" on a later one, so nothing closes unless
 * tick keeps being called.
 */
#include "HeightModeRetract.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "HardwareManager.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "LayoutCodes.h"
#include "LoadCellCatalogue.h"
#include "SetDeflectionCompensation.h"
#include "TarvishProduct.h"
#include "ZendalDataUnicodeString.h"

namespace {

void Send(std::int32_t code, float data1 = 0, float data2 = 0, float data3 = 0) {
    ControllerCommandSink::current().send(code, data1, data2, data3);
}

// A typo in the INI file must not lift the teach move's load limit above the cell's rating.
float Fraction(const wchar_t* key, const wchar_t* defaultText) {
    return static_cast<float>(ReadIniDoubleInRange(IniFileName, L"Datum", key, defaultText, 0.0, 1.0));
}

} // namespace

HeightModeRetract::HeightModeRetract() = default;
HeightModeRetract::~HeightModeRetract() = default;

SmartCountedPtr<ZendalData> HeightModeRetract::fixtureLength() {
    if (!m_fixtureLength)
        m_fixtureLength = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"0.0"));
    return m_fixtureLength;
}

void HeightModeRetract::startMove(bool reverse) {
    m_moveStartPosition = HardwareManager::instance().position();
    const float loadFraction = Fraction(L"LoadFraction", L"0.002");
    const float velocityFraction = Fraction(L"VelocityFraction", L"0.02");
    // The limit scales with the cell: at the default fraction 0.002 a capacity of 5000 gives a
    // load limit of 10, in the capacity's own unit.
    const float loadLimit = loadFraction * static_cast<float>(CurrentLoadCellCapacity());
    const float velocity = static_cast<float>(CurrentMaxVelocity()) * velocityFraction;
    Send(cControllerCommand_beginCommandGroup);
    SetDeflectionCompensation();
    // Direction is carried by both the command code and the sign of the velocity; the load limit
    // goes out unchanged for either direction.
    Send(reverse ? cControllerCommand_moveToLoadAtVelocityReverse : cControllerCommand_moveToLoadAtVelocity,
         loadLimit, reverse ? -velocity : velocity, static_cast<float>(fixtureLength()->toDouble()));
    Send(cControllerCommand_endCommandGroup);
}

void HeightModeRetract::cancelMove() {
    Send(cControllerCommand_beginCommandGroup);
    Send(cControllerCommand_stopNow);
    SetDeflectionCompensation();
    Send(cControllerCommand_endCommandGroup);
    m_state = kRetractRequested;
}

void HeightModeRetract::retractToStart() {
    Send(cControllerCommand_beginCommandGroup);
    TurnDeflectionCompensationOff();
    Send(cControllerCommand_gotoWorldDistanceAtVelocity, static_cast<float>(m_moveStartPosition),
         static_cast<float>(CurrentMaxVelocity()), 0);
    Send(cControllerCommand_endCommandGroup);
    // The test is told of the retract only while it is in height mode; without a test the
    // crosshead move is still sent.
    if (gKvTestPtr && gKvTestPtr->isHeightMode())
        gKvTestPtr->setHeightModeRetract(true);
    m_state = kRetractRequested;
}

void HeightModeRetract::tick() {
    // A new request during the delay lands here again and restarts the timer, so the popups close
    // one full delay after the last request.
    if (m_state == kRetractRequested) {
        m_timer.start(ReadIniDouble(IniFileName, L"Datum", L"HeightModeRetractDelay", L"2.0"));
        m_state = kDelayRunning;
        return;
    }
    if (m_state != kDelayRunning || m_timer.elapsed() < m_timer.duration())
        return;
    Send(cControllerCommand_beginCommandGroup);
    // Puts back the compensation the settings ask for, which retractToStart had turned off for the
    // return move.
    SetDeflectionCompensation();
    Send(cControllerCommand_endCommandGroup);
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"RemovePopups"), LayoutCode::kEvent, {}, {}, {}, {}, {});
    m_state = kDone;
}

void RetractToStartOfHeightMode() {
    HeightModeRetract::instance().retractToStart();
}

void HeightModeRetractTick() {
    HeightModeRetract::instance().tick();
}
