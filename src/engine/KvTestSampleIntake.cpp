/*
 * Turns the alarm bits of incoming samples into stops, message boxes and controller resets, and
 * passes usable samples on to the running test. Samples enter through
 * HandleHardwareErrorDuringTest and go to one shared SampleIntake, whose take method checks the
 * status word first, then the input word, and finally the buttons. Latches kept between samples
 * make an alarm act when it begins and not again for every sample while it lasts. The desktop's
 * message queue and open boxes are also consulted, so an alarm that comes back does not pile up
 * boxes. The path ends in KvTest::addSample, which chooses the distance to use and stores the
 * sample in the current run.
 */
#include "SampleIntake.h"

#include "ApplicationMessagePoster.h"
#include "ControllerPreparation.h"
#include "HardwareManager.h"
#include "KvTest.h"
#include "SharedMemoryLog.h"
#include "TestDesktopServices.h"
#include "TtlExtensometerSetting.h"
#include "ZendalNumberConversion.h"
#include "ZendiTextManager.h"

#include <string>
#include <utility>

namespace {

const std::wstring kPause1 = L"Pause1";

// An operator error box with the translated phrase.
void PostErrorBox(const wchar_t* style, const wchar_t* phraseKey) {
    PostApplicationMessage(style, PhraseTextOf(phraseKey), {}, {}, {}, kPause1);
}

// A stop still queued stops whatever runs when it is handled: a second one with the same reason adds
// nothing but length to the queue that every alarm looks through.
void PostStop(const std::wstring& reason) {
    if (!TestDesktopServices::current().isMessageQueued(L"StopTest", reason))
        PostApplicationMessage(L"StopTest", reason);
}

// An alarm's box still waits in the queue or is open. The alarm is then not shown again: a flood of
// garbage records would stack a box (and a queued message held for a turn) for every sample it raises.
bool BoxOutstanding(const wchar_t* style, const std::wstring& text) {
    const TestDesktopServices& desktop = TestDesktopServices::current();
    // An open box is recognized by its translated text alone, whereas a queued message must match
    // in style as well.
    return desktop.isMessageQueued(style, text) || desktop.isMessageBoxOpen(text);
}

bool ErrorBoxOutstanding(const wchar_t* style, const wchar_t* phraseKey) {
    return BoxOutstanding(style, PhraseTextOf(phraseKey));
}

// The alarm's box, unless the last one of it is still before the operator.
void PostErrorBoxOnce(const wchar_t* style, const wchar_t* phraseKey) {
    if (!ErrorBoxOutstanding(style, phraseKey))
        PostErrorBox(style, phraseKey);
}

// The event the desktop stops with and turns into the box of its phrase.
bool StopBoxOutstanding(const wchar_t* eventId, const wchar_t* boxPhraseKey) {
    // Either stage counts as outstanding: the event still waiting in the queue, or the box it has
    // been turned into.
    return TestDesktopServices::current().isMessageQueued(eventId, {}) ||
           ErrorBoxOutstanding(L"PermanentError", boxPhraseKey);
}

// Numbers without a known cause get an empty suffix, so reportControllerError shows "5 (Following
// error)" for 5 but a plain "9" for 9.
const wchar_t* ErrorSuffix(std::int32_t errorNumber) {
    switch (errorNumber) {
    case 1:
        return L" (Overcurrent)";
    case 2:
        return L" (Goto ignored, no Load Cell)";
    case 3:
        return L" (Goto ignored, no heartbeat)";
    case 4:
        return L" (Test error)";
    case 5:
        return L" (Following error)";
    case 6:
        return L" (PID configured during move)";
    default:
        return L"";
    }
}

bool IsTestRunning() {
    return gKvTestPtr && gKvTestPtr->isRunning();
}

} // namespace

// Built on the first call and kept until the program ends, because the latches must survive from
// one sample to the next.
SampleIntake& SampleIntake::instance() {
    static SampleIntake intake;
    return intake;
}

void HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) {
    SampleIntake::instance().take(sample);
}

void SampleIntake::take(const StreamMessagePtr& sample) {
    // Without the TTL extensometer e2 carries the mass channel.
    if (!IsTtlExtensometerEnabled())
        HardwareManager::instance().showMass(*sample);
    // The grace time starts with the first sample, not at program start; until it has run out,
    // checkWatchdog ignores the watchdog bit.
    if (!m_watchdogStarted) {
        m_watchdogTimer.start(kWatchdogGraceSeconds);
        m_watchdogStarted = true;
    }
    // The result is held until the end because the other checks must run even for a sample that
    // reports a controller error; only the storing depends on it.
    const bool controllerError = checkStatus(*sample);
    checkWatchdog(*sample);
    checkLoadCell(*sample);
    checkEmergencyButton(*sample);
    checkButtonsAndKeep(sample, controllerError);
}

// ---- Status word ----

bool SampleIntake::checkStatus(const StreamMessage& sample) {
    const std::int32_t status = sample.m_s;
    if (status & kStatusControllerError) {
        // While the error bit is set, m_l holds the error number instead of its usual value, which
        // is why such a sample is never stored.
        const auto errorNumber = Vantrel::Data::TruncateToward0<std::int32_t>(sample.m_l);
        // Codes 14 and 15 get past the latch when the number changes, since pausing and resuming
        // can follow each other without the error bit dropping. After 14, another 14 is ignored
        // but 15 is handled.
        const bool pauseChange = (errorNumber == 14 || errorNumber == 15) && errorNumber != m_lastErrorNumber;
        if (!(m_statusLatch & kStatusControllerError) || pauseChange)
            reportControllerError(status, errorNumber);
        return true;
    }
    // Only the first matching condition is handled, in the order written, while the latch takes
    // the whole status word. If overload and pinch load begin together, only overload is raised,
    // and pinch load is already latched when overload ends.
    const auto has = [status](std::int32_t bits) { return (status & bits) != 0; };
    if (has(kStatusHeightTeachReached)) {
        if (!(m_statusLatch & kStatusHeightTeachReached)) {
            m_statusLatch = status;
            TestDesktopServices::current().setCurrentHeightMode(L"HeightModeButtonActive");
            // One retract at a time: the one still queued moves the stand there anyway.
            if (!TestDesktopServices::current().isMessageQueued(L"RetractToStartOfHeightModeMove", {}))
                PostApplicationMessage(L"RetractToStartOfHeightModeMove", {}, {}, {}, {}, kPause1);
            resetController();
        }
    } else if (has(kStatusOverload)) {
        if (!(m_statusLatch & kStatusOverload)) {
            const bool shown =
                StopBoxOutstanding(L"StopTestWithOverloadError", L"StopTestWithOverloadErrorMsg");
            latchAlarm(status, shown);
            // The event both stops the test and leads to the box. If that box is still
            // outstanding, the event is not repeated and a running test is stopped by a plain stop
            // message instead.
            if (!shown)
                PostApplicationMessage(L"StopTestWithOverloadError", {}, {}, {}, {}, kPause1);
            else if (IsTestRunning())
                PostStop(L"Load cell overload caused Test to stop");
            resetController();
        }
    } else if (has(kStatusPinchLoad)) {
        if (!(m_statusLatch & kStatusPinchLoad))
            raiseBoxAlarm(status, L"PinchLoadError");
    } else if (has(kStatusGripLoad)) {
        if (!(m_statusLatch & kStatusGripLoad))
            raiseBoxAlarm(status, L"GripLoadError");
    } else if (has(kStatusStageAtMaxLoad)) {
        if (!(m_statusLatch & kStatusStageAtMaxLoad))
            raiseBoxAlarm(status, L"StageAtMaxLoadError", L"Stage at max load");
    } else {
        // The latch is cleared only by a sample with none of these conditions and no controller
        // error; after that each alarm can be raised again.
        m_statusLatch = 0;
    }
    return false;
}

void SampleIntake::latchAlarm(std::int32_t status, bool boxShown) {
    m_statusLatch = status;
    TestDesktopServices& desktop = TestDesktopServices::current();
    desktop.releaseMouseCapture();
    // The alarm's own box, still open, stays.
    if (!boxShown)
        desktop.closeTopPopup();
}

// The box, the stop and the reset are decided separately: a box still outstanding holds back only
// the second box. Without a stopReason, as for pinch and grip load, no stop is posted here.
void SampleIntake::raiseBoxAlarm(std::int32_t status, const wchar_t* phraseKey, const wchar_t* stopReason) {
    const bool shown = ErrorBoxOutstanding(L"PermanentError", phraseKey);
    latchAlarm(status, shown);
    if (stopReason)
        PostStop(stopReason);
    if (!shown)
        PostErrorBox(L"PermanentError", phraseKey);
    resetController();
}

void SampleIntake::reportControllerError(std::int32_t status, std::int32_t errorNumber) {
    const bool shown = StopBoxOutstanding(L"StopTestWithError", L"StopTestWithErrorMsg");
    latchAlarm(status, shown);
    // Stored before the switch, whose cases can return early, because checkStatus compares the
    // next number with it.
    m_lastErrorNumber = errorNumber;
    TestDesktopServices& desktop = TestDesktopServices::current();
    std::wstring text = std::to_wstring(errorNumber) + ErrorSuffix(errorNumber);
    switch (errorNumber) {
    case 13:
        text = L"You cannot run a Test with the protective door open. Close the door and try again.";
        // With the extensometers paused, an open door brings neither a message nor a reset. Codes
        // 14 to 16 likewise end in their own case, because they steer the extensometers and do not
        // stop the test.
        if (desktop.areExtensometersPaused())
            return;
        break;
    case 14:
        SharedMemoryLog::instance().write(L"HARDWARE_ERROR_PAUSE_ACTIVATED\n");
        desktop.pauseExtensometers();
        return;
    case 15:
        SharedMemoryLog::instance().write(L"HARDWARE_ERROR_PAUSE_DEACTIVATED\n");
        desktop.resumeExtensometers();
        return;
    case 16:
        SharedMemoryLog::instance().write(L"HARDWARE_ERROR_TEST_CANCELED\n");
        desktop.cancelExtensometers();
        return;
    default:
        break;
    }
    if (!shown)
        PostApplicationMessage(L"StopTestWithError", text, {}, {}, {}, kPause1);
    else if (IsTestRunning())
        PostStop(text);
    resetController();
}

void SampleIntake::resetController() {
    // Several alarms may ask for a reset in the same batch; the first one sends it, and the others
    // return here while the flag is set.
    if (m_resetInBatch)
        return;
    m_resetInBatch = true;
    ResetController();
}

// ---- Input word ----

void SampleIntake::checkWatchdog(const StreamMessage& sample) {
    if (!(sample.m_i & kInputWatchdog) || !m_watchdogTimer.isExpired())
        return;
    if (IsTestRunning())
        PostStop(L"Watchdog error");
    // The box is held back while any popup is open, but the stop above has already been posted, so
    // a running test does not depend on the box.
    if (!TestDesktopServices::current().hasPopupWindows() &&
        !ErrorBoxOutstanding(L"FatalError", L"WatchdogError")) {
        m_watchdogPending = true;
        PostErrorBox(L"FatalError", L"WatchdogError");
    }
}

void SampleIntake::checkLoadCell(const StreamMessage& sample) {
    const std::int32_t present = (sample.m_i & kInputLoadCellPresent) ? 1 : 0;
    bool report = false;
    // -1 means that no sample has been seen yet, so the first one only records the state. For
    // present values 1, 1, 0, 0 the third sample reports the removal and the fourth does not,
    // since reporting disarms the check until the cell returns.
    if (m_loadCellLast == -1) {
        m_loadCellLast = present;
    } else if (present == 0 && m_loadCellLast == 1) {
        m_loadCellLast = 0;
        TestDesktopServices::current().clearLoadLimitsSent();
        m_loadCellArmed = true;
        report = true;
    } else if (present == 1 && m_loadCellLast == 0) {
        m_loadCellLast = 1;
        m_loadCellArmed = true;
    } else if (present == 0 && m_loadCellArmed) {
        // Covers a cell that is absent without having been seen to leave, such as one missing from
        // the first sample on; it is reported only while the check is armed.
        report = true;
    }
    if (!report)
        return;
    SetLoadCellIdentifiedFlag(false);
    PostStop(L"Load cell change during Test");
    PostErrorBoxOnce(L"PermanentError", L"LoadCellRemoved");
    m_loadCellArmed = false;
}

void SampleIntake::checkEmergencyButton(const StreamMessage& sample) {
    // The bit is set while the button is released, so a cleared bit means pressed. The release
    // opens the latch for the next press.
    if (sample.m_i & kInputEmergencyReleased) {
        m_emergencyLatch = false;
        return;
    }
    if (m_emergencyLatch)
        return;
    m_emergencyLatch = true;
    if (IsTestRunning())
        PostStop(L"User displaced joystick during Test");
    PostErrorBoxOnce(L"PermanentError", L"BigRedButtonPressed");
}

void SampleIntake::checkButtonsAndKeep(const StreamMessagePtr& sample, bool controllerError) {
    const TestDesktopServices& desktop = TestDesktopServices::current();
    // While paused, the latch is left untouched and the sample is dropped, so a run gains no data
    // during a pause.
    if (!gKvTestPtr || desktop.areExtensometersPaused() || desktop.isTestPausedByStep())
        return;
    const std::int32_t input = sample->m_i;
    const bool elevatorReleased = (input & kInputElevatorReleased) != 0;
    if (!gKvTestPtr->isRunning()) {
        // The elevator button starts the current test.
        if (elevatorReleased) {
            m_buttonLatch = false;
        } else if (!m_buttonLatch) {
            // The latch also carries over into the test it starts: the same press, still held, is
            // not taken for an elevator press that stops the test until the button has been
            // released.
            m_buttonLatch = true;
            PostApplicationMessage(L"StartTest");
        }
        return;
    }
    if (input & kInputJoystickDisplaced) {
        if (!m_buttonLatch) {
            const KvTestStepPtr step = gKvTestPtr->currentStep();
            // Between steps nothing tolerates movement.
            if (!step || !step->allowsManualMotion()) {
                m_buttonLatch = true;
                PostStop(L"User displaced joystick during Test");
                PostErrorBoxOnce(L"PermanentError", L"JoystickDisplacedDuringTest");
            }
        }
    } else if (elevatorReleased) {
        m_buttonLatch = false;
    } else if (!m_buttonLatch) {
        m_buttonLatch = true;
        PostStop(L"User pressed an elevator button during Test");
    }
    // A sample that has just caused a stop here is still stored; only a controller error keeps it
    // out.
    if (!controllerError)
        gKvTestPtr->addSample(sample);
}

// ---- The test's part ----

void KvTest::addSample(const StreamMessagePtr& sample) {
    if (!m_currentRun)
        return;
    const std::size_t held = std::as_const(*m_currentRun).samples().size();
    // A full run silently drops further samples. The sample that finds one free place left posts
    // the stop and still goes on to be added.
    if (held >= kMaxRunSamples)
        return;
    if (held == kMaxRunSamples - 1)
        PostApplicationMessage(L"StopTestWithFullStream", L"At max data.", {}, {}, {}, kPause1);
    // e1 is 0 while no extensometer is on: the stand's own distance is then the one the results use.
    constexpr std::int32_t kExtensometer1Valid = 0x1;
    // The distance is written into the sample before it is stored, so the results need not know
    // its source. With the TTL extensometer it is e2, which otherwise carries the mass shown by
    // take.
    if (IsTtlExtensometerEnabled())
        sample->m_fd = sample->m_e2;
    else
        sample->m_fd = (sample->m_ex & kExtensometer1Valid) ? sample->m_e1 : sample->m_d;
    if (m_collect)
        m_currentRun->addSample(sample);
    else
        m_currentRun->addPendingSample(sample);
}
