#pragma once

#include <cstdint>

// A one-shot change of a window, kept in the process-wide animation list until the frame that runs
// it. Each tick runs an animation straight to its end (progress 1.0); the start time, duration and step
// are kept for animations that want to know them. GUI thread only.
class ZendalLayoutAnimation {
public:
    // Not finished; the start time is the clock now; 500 ms, step 20.
    ZendalLayoutAnimation();
    ZendalLayoutAnimation(const ZendalLayoutAnimation&) = delete;
    ZendalLayoutAnimation& operator=(const ZendalLayoutAnimation&) = delete;

    // The operations below are in the animation's slot order.
    virtual ~ZendalLayoutAnimation();
    // Shows the state at the progress, from 0 to 1.
    virtual void step(double progress);
    virtual void finish();

    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    std::uint32_t startTime() const { return m_startTime; }
    std::int32_t duration() const { return m_duration; }
    void setDuration(std::int32_t milliseconds) { m_duration = milliseconds; }
    std::int32_t stepSize() const { return m_step; }

private:
    bool m_finished = false;
    std::uint32_t m_startTime = 0;
    std::int32_t m_reserved = 0;
    std::int32_t m_duration = 500;
    std::int32_t m_step = 20;
};

// Runs an unfinished animation to its end and marks it finished: true. A finished one answers false.
bool ZendalLayoutAnimationTick(ZendalLayoutAnimation& animation);
