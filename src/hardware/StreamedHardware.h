#pragma once

#include "Hardware.h"
#include "SampleQueue.h"

#include <cstdint>
#include <deque>

// A stand whose samples arrive in a queue: the emulated stand's pipe queue or the board queue. It keeps
// the newest sample's values for the readout; reading channel 0 drains the queue. GUI thread only.
class StreamedHardware : public Hardware {
public:
    // Channel 0: hands every queued sample, oldest first, to the test engine's intake and keeps the
    // newest; then the cached load. Channel 1 the cached distance, channel 2 the cached extensometer;
    // all in thousandths, truncated toward zero. Any other channel answers 0.
    std::int32_t readChannel(std::int32_t channel) override;
    double rawLoad() override { return m_rawLoad; }
    double rawPosition() override { return m_rawPosition; }
    double velocity() override { return m_velocity; }
    std::int32_t ioWord() override { return m_ioWord; }
    bool isExtensometerActive() override { return m_extensometerActive; }
    std::int32_t nextIndex(std::int32_t index) override { return index + 1; }
    std::int32_t defaultUpdateInterval() override { return 30; }
    double distance() override { return m_distance; }
    double extensometer1() override { return m_extensometer1; }
    double extensometer2() override { return m_extensometer2; }

    // The cached load `l`, N.
    double load() const { return m_load; }

    // A value in thousandths, truncated toward zero; held at the int32 range, and 0 for not a number.
    static std::int32_t thousandths(double value);

protected:
    explicit StreamedHardware(SampleQueue& queue) : m_queue(queue) {}

private:
    void drain();
    void keepNewest(const StreamMessage& sample);

    SampleQueue& m_queue;
    std::deque<StreamMessagePtr> m_batch;
    bool m_draining = false;
    float m_rawLoad{0};
    float m_load{0};
    float m_rawPosition{0};
    float m_distance{0};
    float m_extensometer1{0};
    float m_extensometer2{0};
    float m_velocity{0};
    std::int32_t m_ioWord{0};
    bool m_extensometerActive{false};
};
