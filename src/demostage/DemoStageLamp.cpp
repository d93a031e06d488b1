/*
 * Works out the lamp colour for each paint from the record's heartbeat, lamp command and pause
 * flag. update() keeps the running pattern in its own members, and take() copies a pending command
 * into them and restarts both timers, so the lamp advances only when update() is called.
 */
#include "DemoStageLamp.h"

#include "ControllerEmulatorRecord.h"
#include "MonotonicClock.h"

using Vantrel::Platform::ElapsedTicks;

namespace {

double SecondsBetween(std::uint32_t since, std::uint32_t now) {
    return ElapsedTicks(since, now) / 1000.0;
}

} // namespace

LampColour DemoStageLamp::update(ControllerEmulatorRecord& record, std::uint32_t now) {
    // Tested before everything else: while heartbeats are missing a pending command stays pending
    // and the blinking does not advance.
    if (SecondsBetween(record.m_heartbeatTick, now) >= record.m_minHeartbeatInterval)
        return LampColour::kYellow;
    if (!m_started) {
        m_patternTick = m_toggleTick = now;
        m_started = true;
    }
    if (m_holdTime > 0 && SecondsBetween(m_patternTick, now) >= m_holdTime) {
        m_holdTime = 0;
        if (record.m_lampPending != 0) {
            take(record, now);
        } else {
            // The pattern in force stays; only the command's values are spent.
            record.m_lampColour = record.m_lampBlinkRate = record.m_lampHoldTime = 0;
        }
    }
    if (m_holdTime <= 0 && record.m_lampPending != 0)
        take(record, now);
    // A full blink has two toggles, so 2 Hz switches every 0.25 s. One call toggles at most once,
    // however long the gap since the last.
    if (m_blinkRate != 0 && SecondsBetween(m_toggleTick, now) >= 1.0 / (2.0 * m_blinkRate)) {
        m_toggleTick = now;
        m_colourInForce = m_colourInForce == m_blinkColour ? 0 : m_blinkColour;
    }
    if (m_colourInForce == 0)
        return LampColour::kWhite;
    // Comes after the white test, so a blinking lamp alternates between yellow and white during a
    // pause.
    if (record.m_pause != 0)
        return LampColour::kYellow;
    switch (m_colourInForce) {
    case 1:
        return LampColour::kGreen;
    case 2:
        return LampColour::kRed;
    default:
        return LampColour::kBlack;
    }
}

void DemoStageLamp::take(ControllerEmulatorRecord& record, std::uint32_t now) {
    m_patternTick = m_toggleTick = now;
    m_blinkRate = record.m_lampBlinkRate;
    m_colourInForce = m_blinkColour = record.m_lampColour;
    m_holdTime = record.m_lampHoldTime;
    record.m_lampPending = 0;
}
