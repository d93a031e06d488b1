#pragma once

#include "VntAxis.h"

#include <mutex>
#include <vector>

// Keeps a copy of every record the stream callback is handed. The callback is a plain C function, so
// there is one recorder per process; tests clear it first.
class StreamRecorder {
public:
    static StreamRecorder& instance() {
        static StreamRecorder recorder;
        return recorder;
    }
    static void Callback(AxisStreamRecord* record) { instance().add(*record); }

    void clear() {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_records.clear();
    }
    std::vector<AxisStreamRecord> records() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_records;
    }
    std::size_t count() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_records.size();
    }

private:
    void add(const AxisStreamRecord& record) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_records.push_back(record);
    }

    mutable std::mutex m_lock;
    std::vector<AxisStreamRecord> m_records;
};
