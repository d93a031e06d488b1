#include "SampleListWatch.h"

#include "KvRun.h"

#include <algorithm>
#include <atomic>

namespace {

// Shared by all watches and threads, so that no two states of any lists get one version.
std::atomic<std::uint64_t> gVersions{0};

} // namespace

std::size_t SampleListWatch::take(const std::vector<StreamMessagePtr>& samples, const KvRun* owner) {
    if (owner && &owner->samples() != &samples)
        owner = nullptr;
    const std::uint64_t stamp = owner ? owner->sampleStamp() : 0;
    const std::size_t count = samples.size();
    if (m_version != 0 && stamp != 0 && stamp == m_stamp && &samples == m_list && samples.data() == m_storage &&
        count == m_held.size() &&
        (count == 0 || (samples.front().get() == m_held.front().get() && samples.back().get() == m_held.back().get())))
        return count;
    // The held samples keep their places, so an equal address is the same sample.
    const std::size_t common = std::min(count, m_held.size());
    std::size_t same = 0;
    while (same < common && samples[same].get() == m_held[same].get())
        ++same;
    if (m_version == 0 || same != m_held.size() || same != count) {
        m_version = gVersions.fetch_add(1, std::memory_order_relaxed) + 1;
        m_held.resize(same);
        m_held.insert(m_held.end(), samples.begin() + static_cast<std::ptrdiff_t>(same), samples.end());
    }
    m_list = &samples;
    m_storage = samples.data();
    m_stamp = stamp;
    return same;
}

void SampleListWatch::forget() {
    *this = SampleListWatch();
}
