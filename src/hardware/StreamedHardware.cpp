#include "StreamedHardware.h"

#include "TestEngineAccess.h"

#include <cmath>
#include <deque>
#include <limits>
#include <optional>

namespace {

constexpr std::int32_t kErrorOrPause = 0x2000;
constexpr std::int32_t kExtensometersValid = 0x3;

} // namespace

std::int32_t StreamedHardware::thousandths(double value) {
    const double scaled = std::trunc(value / 0.001);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

std::int32_t StreamedHardware::readChannel(std::int32_t channel) {
    switch (channel) {
    case 0:
        drain();
        return thousandths(m_load);
    case 1:
        return thousandths(m_distance);
    case 2:
        return thousandths(extensometer());
    default:
        return 0;
    }
}

// The batch leaves the queue in one hold of the lock and reaches the intake after it is released, so
// producers never wait for the test engine.
void StreamedHardware::drain() {
    // A frame's drain reuses the list of the last one, so it allocates nothing; a drain nested in the
    // intake (a message that runs frames of its own) takes a list of its own.
    std::optional<std::deque<StreamMessagePtr>> nested;
    std::deque<StreamMessagePtr>& batch = m_draining ? nested.emplace() : m_batch;
    struct Finish {
        std::deque<StreamMessagePtr>& batch;
        bool& draining;
        const bool outer;
        ~Finish() {
            batch.clear();
            if (outer)
                draining = false;
        }
    } finish{batch, m_draining, !m_draining};
    m_draining = true;
    if (!m_queue.takeAll(batch) || batch.empty())
        return;
    TestEngineAccess& engine = TestEngineAccess::current();
    engine.beginSampleBatch();
    const StreamMessagePtr newest = batch.back();
    batch.pop_back();
    for (const StreamMessagePtr& sample : batch)
        engine.HandleHardwareErrorDuringTest(sample);
    m_rawMassReading = newest->m_e2;
    engine.HandleHardwareErrorDuringTest(newest);
    keepNewest(*newest);
}

void StreamedHardware::keepNewest(const StreamMessage& sample) {
    // While the controller reports an error or a pause, `l` holds the error number, not a load.
    if ((sample.m_s & kErrorOrPause) == 0) {
        m_rawLoad = sample.m_wl;
        m_load = sample.m_l;
    }
    m_rawPosition = sample.m_wd;
    m_distance = sample.m_d;
    m_velocity = sample.m_v;
    m_ioWord = sample.m_i;
    m_extensometer1 = sample.m_e1;
    m_extensometer2 = sample.m_e2;
    m_shownMassReading = sample.m_e2;
    m_extensometerActive = (sample.m_ex & kExtensometersValid) != 0;
}
