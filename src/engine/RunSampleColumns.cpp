#include "RunSampleColumns.h"

#include "KvRun.h"
#include "StreamMessage.h"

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

void RunSampleColumns::update(const std::vector<StreamMessagePtr>& samples, unsigned fields, const KvRun* owner) {
    const std::size_t same = m_watch.take(samples, owner);
    Refresh(m_time, same, (fields & kTime) != 0, samples, &StreamMessage::m_ts);
    Refresh(m_load, same, (fields & kLoad) != 0, samples, &StreamMessage::m_l);
    Refresh(m_distance, same, (fields & kDistance) != 0, samples, &StreamMessage::m_fd);
    Refresh(m_mass, same, (fields & kMass) != 0, samples, &StreamMessage::m_e2);
}

std::uint64_t KvRun::sampleVersion() const {
    return sampleColumns(0).version();
}

const RunSampleColumns& KvRun::sampleColumns(unsigned fields) const {
    if (!m_sampleColumns)
        m_sampleColumns = std::make_unique<RunSampleColumns>();
    m_sampleColumns->update(m_samples, fields, this);
    return *m_sampleColumns;
}
