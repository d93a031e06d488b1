/*
 * Turns a tracked stroke into a precomputed series of scroll steps and plays them back one at a
 * time. press() sets the start, move() keeps the latest counted point, markReference() copies that
 * point as the stroke's end, and release() compares the speed between the two with the minimum.
 * startFling() fills parallel vectors of due times and amounts, using one of the two amount
 * vectors per fling, and step() walks them by m_stepIndex. stop() empties them, so it also runs
 * before a new fling is filled.
 */
#include "Physics.h"

#include "IniSettings.h"
#include "OSMainAccess.h"
#include "TruncateToInt.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const std::wstring kSection = L"Physics";
// Moves within this many pixels of the last recorded point do not count.
constexpr int kMoveThreshold = 5;

} // namespace

Physics::Physics() {
    readTuning();
}

Physics::~Physics() = default;

void Physics::readTuning() {
    m_minimumVelocity = ReadIniInt(IniFileName, kSection, L"MinVelocityTicksPerSec", L"750");
    // A fling holds one step per interval of its duration: a longer one than a minute is no setting.
    m_duration = ReadIniIntInRange(IniFileName, kSection, L"DurationOfScrollingInTicks", L"1500", 0, 60000);
    m_stepInterval = ReadIniInt(IniFileName, kSection, L"DoScrollEveryTicks", L"100");
    m_slowDownFactor = ReadIniDoubleInRange(IniFileName, kSection, L"SlowDownFactor", L"0.8", 0.0, 1.0);
}

// Holds only until the next press(), which reads the tuning again.
void Physics::setMinimumVelocity(int pixelsPerSecond) {
    m_minimumVelocity = pixelsPerSecond;
}

void Physics::press(int x, int y) {
    readTuning();
    stop();
    m_referenceX = 0;
    m_referenceY = 0;
    m_referenceTime = 0;
    m_pressX = x;
    m_pressY = y;
    m_pressTime = OSMainAccess::milliseconds();
    m_lastX = x;
    m_lastY = y;
}

void Physics::move(int x, int y) {
    // The distance is taken from the last counted point, not the last event, so a slow drift adds
    // up: three moves of 2 pixels count at the third.
    if (std::abs(x - m_lastX) <= kMoveThreshold && std::abs(y - m_lastY) <= kMoveThreshold)
        return;
    m_lastX = x;
    m_lastY = y;
    m_lastMoveTime = OSMainAccess::milliseconds();
}

void Physics::markReference() {
    m_referenceX = m_lastX;
    m_referenceY = m_lastY;
    m_referenceTime = m_lastMoveTime;
}

void Physics::release() {
    if (velocity() >= m_minimumVelocity) {
        startFling();
        return;
    }
    stop();
}

bool Physics::isFlinging() const {
    return m_flinging;
}

// A minimum velocity of 0 or less in the settings would divide by zero and fling by unbounded amounts;
// such a stroke stops instead.
void Physics::startFling() {
    stop();
    if (m_minimumVelocity <= 0)
        return;
    m_flinging = true;
    const int steps = m_stepInterval > 0 ? m_duration / m_stepInterval : 0;
    const std::uint32_t now = OSMainAccess::milliseconds();
    const bool horizontal = isHorizontal();
    // Right or up (or not at all) counts positive.
    const bool negative = horizontal ? m_referenceX < m_pressX : m_referenceY > m_pressY;
    const double sign = negative ? -1.0 : 1.0;
    const double minimum = m_minimumVelocity;
    // The amount comes to velocity / minimum: 1500 against 750 starts at 2.0 and with a factor of
    // 0.8 goes on to 1.6, 1.28, 1.024, 0.8192. step() truncates these to 2, 1, 1, 1, 0, so from
    // the fifth step on such a fling moves nothing.
    double amount = (velocity() - minimum) / minimum + 1.0;
    for (int k = 0; k < steps; ++k) {
        (horizontal ? m_horizontalAmounts : m_verticalAmounts).push_back(amount * sign);
        m_stepTimes.push_back(now +
                              static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(m_stepInterval));
        amount *= m_slowDownFactor;
    }
}

void Physics::step(int& position, int maximum, int factor) {
    if (m_stepIndex >= static_cast<int>(m_stepTimes.size())) {
        m_flinging = false;
        return;
    }
    const std::uint32_t now = OSMainAccess::milliseconds();
    // Wrap-safe: a step time up to about 24 days ahead is still to come.
    if (static_cast<std::int32_t>(now - m_stepTimes[static_cast<std::size_t>(m_stepIndex)]) < 0)
        return;
    // A horizontal fling ends here, at its first due step, with the position unchanged.
    if (!m_horizontalAmounts.empty()) {
        stop();
        return;
    }
    if (m_stepIndex < static_cast<int>(m_verticalAmounts.size())) {
        // Widened to 64 bits so that the product and the sum can't overflow before they are held
        // to the range.
        const long long moved = static_cast<long long>(factor) *
                                TruncateToInt(m_verticalAmounts[static_cast<std::size_t>(m_stepIndex)]);
        const long long next = position + moved;
        if (next < 0) {
            position = 0;
            stop();
            return;
        }
        if (next > maximum) {
            position = maximum;
            stop();
            return;
        }
        position = static_cast<int>(next);
    }
    ++m_stepIndex;
}

bool Physics::isHorizontal() const {
    // A tie counts as horizontal, so an exactly diagonal stroke scrolls nothing.
    return std::abs(m_pressX - m_referenceX) >= std::abs(m_pressY - m_referenceY);
}

double Physics::velocity() const {
    const std::int32_t elapsed = static_cast<std::int32_t>(m_referenceTime - m_pressTime);
    if (elapsed <= 0)
        return 0.0;
    const double distance = isHorizontal() ? m_pressX - m_referenceX : m_pressY - m_referenceY;
    // 150 pixels in 100 ms is 150 / 0.1 = 1500 pixels per second.
    return std::fabs(distance) / (elapsed / 1000.0);
}

void Physics::stop() {
    m_flinging = false;
    m_stepIndex = 0;
    m_stepTimes.clear();
    m_horizontalAmounts.clear();
    m_verticalAmounts.clear();
}
