/*
 * Compares the load with the protection limits once per period and stops the motion when one is
 * reached. The checks run in a fixed order, overload first and the teach last, and most return
 * early, so a tripped limit hides the ones after it. Latches in the state make each stop and
 * notification happen once per trip, until the load has fallen back far enough.
 */
#include "LoadProtection.h"

#include "CommandApi.h"
#include "ControllerEmulator.h"

#include <cmath>

namespace {

float OnePercent() {
    return 0.01f * LoadProtectionState::kRatedCapacity;
}

} // namespace

float LoadProtection::overloadLimit() const {
    const float percent = m_state.m_maxLoadCellPercent;
    // 100 percent gives 5000 and 80 percent gives 4000; a percentage outside the range gives 5050,
    // one percent above capacity.
    if (percent > 0 && percent <= 100)
        return LoadProtectionState::kRatedCapacity * percent / 100.0f;
    return LoadProtectionState::kRatedCapacity + OnePercent();
}

float LoadProtection::releaseLevel() const {
    const float percent = m_state.m_maxLoadCellPercent;
    // Ten percent below the limit: 4500 for a limit of 5000, 3600 for 4000.
    if (percent > 0 && percent <= 100)
        return overloadLimit() - 0.1f * overloadLimit();
    return LoadProtectionState::kRatedCapacity - 10 * OnePercent();
}

float LoadProtection::recordThreshold() const {
    return LoadProtectionState::kRatedCapacity + 15 * OnePercent();
}

// A load of -10 allows only up. Zero counts as positive and allows only down.
void LoadProtection::allowAwayFrom(float load, int& upAllowed, int& downAllowed) {
    upAllowed = load < 0 ? 1 : 0;
    downAllowed = load >= 0 ? 1 : 0;
}

void LoadProtection::check(CommandApi& commands) {
    ControllerEmulator& emulator = commands.emulator();
    ControllerEmulatorRecord& r = emulator.record();
    const float load = emulator.loadReading();
    const float magnitude = std::fabs(load);
    if (!m_state.m_enabled)
        return;
    // At 5750 or more the motion stops without a notification of its own; the overload check below
    // still runs and sends one.
    if (magnitude >= recordThreshold() && !m_state.m_recordLatch) {
        commands.stopMotion();
        m_state.m_recordLatch = true;
        allowAwayFrom(load, r.m_upAllowed, r.m_downAllowed);
    }
    if (magnitude >= overloadLimit()) {
        if (m_state.m_overloadLatch)
            return;
        commands.stopMotion();
        m_state.m_overloadLatch = true;
        emulator.notifyApplication(EmulatorStatus::kOverload);
        allowAwayFrom(load, r.m_upAllowed, r.m_downAllowed);
        return;
    }
    // Reached only below the overload limit, so a frame capacity at or above that limit, such as
    // the default 10000, has no effect here.
    if (magnitude >= std::fabs(m_state.m_frameCapacityOverload)) {
        if (m_state.m_frameLatch)
            return;
        commands.stopMotion();
        m_state.m_frameLatch = true;
        emulator.notifyApplication(EmulatorStatus::kFrameCapacity);
        allowAwayFrom(load, r.m_upAllowed, r.m_downAllowed);
        return;
    }
    if (m_state.m_frameLatch) {
        m_state.m_frameLatch = false;
        r.m_upAllowed = r.m_downAllowed = 1;
    }
    if (m_state.m_overloadLatch || m_state.m_recordLatch) {
        // The gap below the limit keeps a load hovering near it from tripping repeatedly: after a
        // trip at 5000, a load of 4800 stays latched and the later checks are skipped.
        if (magnitude < releaseLevel()) {
            m_state.m_overloadLatch = m_state.m_recordLatch = false;
            r.m_upAllowed = r.m_downAllowed = 1;
        }
        return;
    }
    if (m_state.m_pinchLatch) {
        if (emulator.relativeLoadReading() > m_state.m_pinchLoad) {
            m_state.m_pinchLatch = false;
            r.m_upAllowed = r.m_downAllowed = 1;
        }
    }
    if (m_state.m_gripLatch) {
        if (m_state.m_gripLoad > std::fabs(emulator.relativeLoadReading())) {
            m_state.m_gripLatch = false;
            r.m_upAllowed = r.m_downAllowed = 1;
        }
        // Returns even when the latch was just released, so the grip load can trip again in the
        // next period at the earliest.
        return;
    }
    const float grip = m_state.m_gripLoad;
    if (grip != 0) {
        const float reading = emulator.relativeLoadReading();
        const bool up = r.m_direction == 0;
        // Only load building up in the direction of travel trips: with a grip load of 50, at 50 or
        // more going up and at -50 or less going down. The direction just travelled is then
        // blocked.
        if (up ? reading >= std::fabs(grip) : reading <= -std::fabs(grip)) {
            commands.stopMotion();
            m_state.m_gripLatch = true;
            emulator.notifyApplication(EmulatorStatus::kGripLoad);
            r.m_upAllowed = up ? 0 : 1;
            r.m_downAllowed = up ? 1 : 0;
            return;
        }
    }
    if (r.m_testNo != 0 || m_state.m_teachDelta == 0)
        return;
    // With a start load of 2 and a delta of 5, the teach ends at 7 or more going up and at -3 or
    // less going down.
    const bool reached = r.m_direction == 0 ? load >= m_state.m_teachStartLoad + m_state.m_teachDelta
                                            : load <= m_state.m_teachStartLoad - m_state.m_teachDelta;
    if (!reached)
        return;
    commands.reset();
    commands.stopMotion();
    emulator.notifyApplication(EmulatorStatus::kTeachFinished);
    // A zero delta marks the teach as over, so it finishes once.
    m_state.m_teachDelta = 0;
    commands.presetDistance(m_state.m_teachPresetDistance);
}
