#pragma once

#include "SampleQueue.h"
#include "Timer.h"

#include <cstdint>

// The first stop of every controller sample: turns the status and input bits into stops, pauses and
// operator messages, one report per rising edge (and no alarm box while the last of its kind is still
// before the operator), and hands the sample to the current test. Runs on the
// GUI thread inside the drain of the sample queues, for every sample whether or not a test runs; the
// common path only tests bits and appends.
class SampleIntake {
public:
    // Status word bits.
    static constexpr std::int32_t kStatusControllerError = 0x2000;
    static constexpr std::int32_t kStatusHeightTeachReached = 0x20;
    static constexpr std::int32_t kStatusOverload = 0x8000;
    static constexpr std::int32_t kStatusPinchLoad = 0x4000;
    static constexpr std::int32_t kStatusGripLoad = 0x10;
    static constexpr std::int32_t kStatusStageAtMaxLoad = 0x4 | 0x8;
    // Input word bits; the two buttons read clear while pressed.
    static constexpr std::int32_t kInputWatchdog = 0x4000;
    static constexpr std::int32_t kInputLoadCellPresent = 0x2000;
    static constexpr std::int32_t kInputJoystickDisplaced = 0x1000;
    static constexpr std::int32_t kInputEmergencyReleased = 0x800;
    static constexpr std::int32_t kInputElevatorReleased = 0x400;
    // Watchdog reports are ignored this long after the first sample.
    static constexpr double kWatchdogGraceSeconds = 5.0;

    void take(const StreamMessagePtr& sample);
    // The samples taken from now on came in one drain: one controller reset answers all their alarms, as
    // the controller made them all before it could get the first reset.
    void beginBatch() { m_resetInBatch = false; }

    // Set on a watchdog error; the window's per-frame work clears the error at the controller.
    bool watchdogPending() const { return m_watchdogPending; }
    void clearWatchdogPending() { m_watchdogPending = false; }
    // A load-cell message may be posted; the window re-arms it too.
    bool loadCellArmed() const { return m_loadCellArmed; }
    void setLoadCellArmed(bool armed) { m_loadCellArmed = armed; }

    // The process-wide intake that the sample drain feeds.
    static SampleIntake& instance();

private:
    // True when the sample carries a controller error and must not be kept.
    bool checkStatus(const StreamMessage& sample);
    void reportControllerError(std::int32_t status, std::int32_t errorNumber);
    // Latches the status, releases the capture and, unless the alarm's box is still shown, closes the
    // topmost popup.
    void latchAlarm(std::int32_t status, bool boxShown);
    // A status alarm reported by the box of its phrase (after a stop with the reason, when given), unless
    // that box is still shown; the controller is reset either way.
    void raiseBoxAlarm(std::int32_t status, const wchar_t* phraseKey, const wchar_t* stopReason = nullptr);
    void checkWatchdog(const StreamMessage& sample);
    void checkLoadCell(const StreamMessage& sample);
    void checkEmergencyButton(const StreamMessage& sample);
    void checkButtonsAndKeep(const StreamMessagePtr& sample, bool controllerError);
    // Command 1000, once a batch: a flood of garbage sent one for nearly every sample.
    void resetController();

    std::int32_t m_statusLatch = 0;
    std::int32_t m_lastErrorNumber = 0;
    Vantrel::CommonData::Timer m_watchdogTimer;
    bool m_watchdogStarted = false;
    std::int32_t m_loadCellLast = -1;
    bool m_loadCellArmed = true;
    bool m_emergencyLatch = false;
    bool m_buttonLatch = false;
    bool m_watchdogPending = false;
    bool m_resetInBatch = false;
};

// The process-wide intake's take.
void HandleHardwareErrorDuringTest(const StreamMessagePtr& sample);
