#pragma once

#include <cstdint>
#include <vector>

// The fling of a list: a quick stroke of a finger or the mouse keeps the list scrolling after the release
// by amounts that shrink on a fixed time grid. The list window calls press, move, markReference and
// release as the stroke goes, and step once per frame while flinging. Times are the operating-system
// main object's milliseconds; the tuning comes from INI [Physics], read when the object is made and
// again at every press. Only vertical flings move anything. GUI thread only.
class Physics {
public:
    Physics();
    virtual ~Physics();

    // The operations below are in the object's slot order.
    virtual void setMinimumVelocity(int pixelsPerSecond);
    // Starts tracking a stroke: re-reads the tuning and stops any fling.
    virtual void press(int x, int y);
    // Moves of 5 pixels or less from the last recorded point are ignored.
    virtual void move(int x, int y);
    virtual void markReference();
    // Flings when the stroke was fast enough, else stops.
    virtual void release();
    virtual bool isFlinging() const;
    virtual void startFling();
    // One frame of the fling: at each due step the position moves by factor x the step's whole amount,
    // held within 0 to maximum (reaching a bound ends the fling).
    virtual void step(int& position, int maximum, int factor);
    virtual bool isHorizontal() const;
    // Pixels per second along the stroke's main axis from the press to the reference point.
    virtual double velocity() const;

    // The tuning in use
    int minimumVelocity() const { return m_minimumVelocity; }
    int duration() const { return m_duration; }
    int stepInterval() const { return m_stepInterval; }
    double slowDownFactor() const { return m_slowDownFactor; }
    // The steps of the fling under way, oldest first
    const std::vector<std::uint32_t>& stepTimes() const { return m_stepTimes; }
    const std::vector<double>& horizontalAmounts() const { return m_horizontalAmounts; }
    const std::vector<double>& verticalAmounts() const { return m_verticalAmounts; }

private:
    void readTuning();
    void stop();

    bool m_flinging = false;
    std::int32_t m_minimumVelocity = 750;
    std::int32_t m_duration = 1500;
    std::int32_t m_stepInterval = 100;
    double m_slowDownFactor = 0.8;
    std::int32_t m_pressX = 0;
    std::int32_t m_pressY = 0;
    std::int32_t m_referenceX = 0;
    std::int32_t m_referenceY = 0;
    std::int32_t m_lastX = 0;
    std::int32_t m_lastY = 0;
    std::uint32_t m_pressTime = 0;
    std::uint32_t m_referenceTime = 0;
    std::uint32_t m_lastMoveTime = 0;
    std::int32_t m_stepIndex = 0;
    std::vector<std::uint32_t> m_stepTimes;
    std::vector<double> m_horizontalAmounts;
    std::vector<double> m_verticalAmounts;
};
