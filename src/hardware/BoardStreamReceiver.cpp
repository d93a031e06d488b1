/*
 * Copies each record from the board library into a fresh sample and appends it to the queue under
 * the queue's named lock. Control enters through the plain callback, which passes the record to
 * one process-wide receiver. Between records the receiver keeps the last time, position, velocity
 * and logged status, so records must arrive one at a time and in order. That state moves on only
 * after the lock is held.
 */
#include "BoardStreamReceiver.h"

#include "HardwareLog.h"
#include "LogFormat.h"
#include "MonotonicClock.h"
#include "NamedMutex.h"
#include "SampleMaker.h"
#include "TtlExtensometerSetting.h"

#include <cmath>

BoardStreamReceiver::BoardStreamReceiver(SampleQueue& queue, const Vantrel::Platform::TickSource& ticks,
                                         std::uint32_t lockTimeoutMs)
    : m_queue(queue), m_ticks(ticks), m_lockTimeoutMs(lockTimeoutMs) {}

// The receiver is created on the first call and never deleted, so a callback that comes late in
// shutdown still finds it. The tick source is declared first because the receiver keeps a
// reference to it.
BoardStreamReceiver& BoardStreamReceiver::board() {
    static const Vantrel::Platform::TickSource ticks;
    static BoardStreamReceiver* const receiver = new BoardStreamReceiver(SampleQueue::boardQueue(), ticks);
    return *receiver;
}

// Velocity is per minute while the clock counts milliseconds, hence the factor 60000: a move of
// 0.5 in 100 ms gives 0.5 / 100 * 60000 = 300. Each call moves the baseline, so it must run once
// per record.
float BoardStreamReceiver::velocityOf(const AxisStreamRecord& record) {
    // Two records with the same time would divide by zero, so the second one keeps the previous
    // velocity.
    if (record.controllerTimeMs != m_previousTime) {
        // The controller's clock wraps as an unsigned count.
        const std::uint32_t elapsed =
            static_cast<std::uint32_t>(record.controllerTimeMs) - static_cast<std::uint32_t>(m_previousTime);
        m_velocity = (record.positionRaw - m_previousPosition) / static_cast<float>(elapsed) * 60000.0f;
    }
    // Standing still at step 0: the encoder's jitter is no motion.
    if (record.stepNumber == 0 && std::fabs(m_velocity) < 1.0f)
        m_velocity = 0;
    m_previousTime = record.controllerTimeMs;
    m_previousPosition = record.positionRaw;
    return m_velocity;
}

bool BoardStreamReceiver::push(const AxisStreamRecord& record) {
    // The sample is made before the lock is taken, which keeps that work out of the time the lock
    // is held.
    StreamMessagePtr sample = MakeSample();
    // Held across the whole record, so a dropped sample leaves the velocity's state as it was.
    const Vantrel::Platform::NamedMutexHold hold(m_queue.lock(), m_lockTimeoutMs);
    if (!hold.held()) {
        HardwareLog::write("PushStreamPacket: failed to acquire lock for stream message packet\n");
        return false;
    }
    const std::uint32_t now = m_ticks.milliseconds();
    // The flag lets the first record log at once, when there is no earlier log time to measure
    // from. After a line at 5000, a record at 5999 is silent and one at 6000 logs again.
    if (!m_receivedLogged || Vantrel::Platform::ElapsedTicks(m_lastReceivedLog, now) >= 1000) {
        HardwareLog::write("PushStreamPacket: Received stream message packet\n");
        m_lastReceivedLog = now;
        m_receivedLogged = true;
    }
    sample->m_mv = 2;
    sample->m_tn = 0;
    sample->m_sn = record.stepNumber;
    sample->m_ts = record.controllerTimeMs;
    sample->m_wl = record.forceRaw;
    sample->m_l = record.force;
    sample->m_wd = record.positionRaw;
    sample->m_d = record.position;
    sample->m_i = record.ioWord;
    sample->m_e1 = record.extensometer1;
    sample->m_e2 = IsTtlExtensometerEnabled() ? record.extensometer2 : record.balanceMass;
    sample->m_s = record.status;
    sample->m_cc = 0;
    // Bit 0 stands for the first extensometer and bit 1 for the second, so both valid gives 3 and
    // the second alone gives 2.
    sample->m_ex = (record.extensometer1Valid ? 1 : 0) + (record.extensometer2Valid ? 2 : 0);
    sample->m_v = velocityOf(record);
    // The logged status starts at 0, so a first record with status 0 writes no line.
    if (record.status != m_loggedStatus) {
        HardwareLog::write("Status was " + Vantrel::Board::FormatHex(m_loggedStatus, 4) + " now " +
                           Vantrel::Board::FormatHex(record.status, 4) + "\n");
        m_loggedStatus = record.status;
    }
    // By now the velocity baseline and the logged status have moved on, whatever append answers.
    return m_queue.append(std::move(sample));
}

void PushStreamPacket(AxisStreamRecord* record) {
    if (record)
        BoardStreamReceiver::board().push(*record);
}
