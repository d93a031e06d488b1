#include "SampleListWatch.h"

#include "KvRun.h"

#include <algorithm>
#include <atomic>

namespace {

// Shared by all watches and threads, so that no two states of any lists get one version.
std::atomic<std::uint64_t> gVersions{0};

} // namespace

std::size_t SampleListWatch::take(const std::vector<StreamMessagePtr>& samples, const KvRun* owner) {
    if (owner && &owner->samples() == &samples)
        return takeRunList(samples, *owner);
    return takeAnyList(samples);
}

std::size_t SampleListWatch::takeRunList(const std::vector<StreamMessagePtr>& samples, const KvRun& owner) {
    const std::size_t count = samples.size();
    const bool onlyAdded = follows(samples, owner) && count >= m_size &&
        (m_size == 0 || (samples.front().get() == m_first && samples[m_size - 1].get() == m_last));
    const std::size_t same = onlyAdded ? m_size : 0;
    if (!onlyAdded || count != m_size)
        moveVersion();
    m_held.clear();
    m_held.shrink_to_fit();
    m_size = count;
    m_list = &samples;
    m_memberStamp = owner.memberStamp();
    m_first = count == 0 ? nullptr : samples.front().get();
    m_last = count == 0 ? nullptr : samples.back().get();
    return same;
}

std::size_t SampleListWatch::takeAnyList(const std::vector<StreamMessagePtr>& samples) {
    const std::size_t count = samples.size();
    if (m_memberStamp != 0) {
        // Last taken from a run's own list, of which nothing is held to compare.
        m_memberStamp = 0;
        m_size = 0;
        m_version = 0;
    }
    // The held samples keep their places, so an equal address is the same sample.
    const std::size_t common = std::min(count, m_held.size());
    std::size_t same = 0;
    while (same < common && samples[same].get() == m_held[same].get())
        ++same;
    if (m_version == 0 || same != m_held.size() || same != count) {
        moveVersion();
        m_held.resize(same);
        m_held.insert(m_held.end(), samples.begin() + static_cast<std::ptrdiff_t>(same), samples.end());
    }
    m_size = count;
    m_list = &samples;
    m_first = nullptr;
    m_last = nullptr;
    return same;
}

bool SampleListWatch::follows(const std::vector<StreamMessagePtr>& samples, const KvRun& owner) const {
    return m_version != 0 && m_memberStamp != 0 && m_memberStamp == owner.memberStamp() && m_list == &samples;
}

void SampleListWatch::moveVersion() {
    m_version = gVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SampleListWatch::forget() {
    *this = SampleListWatch();
}
