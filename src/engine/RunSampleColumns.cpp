#include "RunSampleColumns.h"

#include "KvRun.h"
#include "StreamMessage.h"

#include <algorithm>

namespace {

// The column cut back to the samples still the same, then read on for the rest when asked.
template <class Value>
void Refresh(std::vector<Value>& column, std::size_t same, bool asked, const std::vector<StreamMessagePtr>& samples,
             Value StreamMessage::*field) {
    if (column.size() > same)
        column.resize(same);
    if (!asked)
        return;
    if (column.empty())
        column.reserve(samples.size());
    for (std::size_t i = column.size(); i < samples.size(); ++i)
        column.push_back((*samples[i]).*field);
}

} // namespace

void RunSampleColumns::update(const std::vector<StreamMessagePtr>& samples, unsigned fields) {
    if (samples.empty()) {
        *this = RunSampleColumns();
        return;
    }
    // The held samples keep their places, so an equal address is the same sample.
    const std::size_t common = std::min(samples.size(), m_held.size());
    std::size_t same = 0;
    while (same < common && samples[same].get() == m_held[same].get())
        ++same;
    if (same < m_held.size())
        m_held.resize(same);
    m_held.insert(m_held.end(), samples.begin() + static_cast<std::ptrdiff_t>(same), samples.end());
    Refresh(m_time, same, (fields & kTime) != 0, samples, &StreamMessage::m_ts);
    Refresh(m_load, same, (fields & kLoad) != 0, samples, &StreamMessage::m_l);
    Refresh(m_distance, same, (fields & kDistance) != 0, samples, &StreamMessage::m_fd);
    Refresh(m_mass, same, (fields & kMass) != 0, samples, &StreamMessage::m_e2);
}

const RunSampleColumns& KvRun::sampleColumns(unsigned fields) const {
    if (!m_sampleColumns)
        m_sampleColumns = std::make_unique<RunSampleColumns>();
    m_sampleColumns->update(m_samples, fields);
    return *m_sampleColumns;
}
