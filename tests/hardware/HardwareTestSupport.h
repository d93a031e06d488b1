#pragma once

#include "HardwareEmulated.h"
#include "HardwareLog.h"
#include "HardwareManager.h"
#include "SampleMaker.h"
#include "SampleQueue.h"
#include "TempDataFolder.h"
#include "TestEngineAccess.h"
#include "TtlExtensometerSetting.h"
#include "ZendalInstanceSeam.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Every sample the intake got, as it got it; the intake itself is the one without a test.
class RecordingEngine : public TestEngineAccess {
public:
    void HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) override {
        m_received.push_back(*sample);
        TestEngineAccess::HandleHardwareErrorDuringTest(sample);
    }
    std::vector<StreamMessage> m_received;
};

// The lines written to the hardware's log.
class RecordingHardwareLog : public HardwareLog {
public:
    void writeText(const std::string& text) override {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_lines.push_back(text);
        }
        m_written.notify_all();
    }
    // Waits until a line holding `part` was written; false when none came within the time.
    bool waitFor(const std::string& part, int timeoutMs = 60000) {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_written.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
            for (const std::string& line : m_lines)
                if (line.find(part) != std::string::npos)
                    return true;
            return false;
        });
    }
    std::vector<std::string> lines() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }
    std::size_t count(const std::string& part) {
        std::size_t found = 0;
        for (const std::string& line : lines())
            found += line.find(part) != std::string::npos ? 1 : 0;
        return found;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_written;
    std::vector<std::string> m_lines;
};

// The emulated stand over a queue of the test's own, without the process's server.
class QueueHardware : public HardwareEmulated {
public:
    explicit QueueHardware(SampleQueue& queue) : HardwareEmulated(queue) {}
};

inline StreamMessagePtr Sample(float load, std::int32_t step = 0, std::int32_t status = 0, float e2 = 0) {
    StreamMessagePtr sample = MakeSample();
    sample->m_l = load;
    sample->m_wl = load + 1000;
    sample->m_sn = step;
    sample->m_s = status;
    sample->m_e2 = e2;
    return sample;
}

// A fresh data folder, a queue of the test's own, the emulated stand over it in a manager
// of the test's own, and a recording intake and log.
class HardwareFixture : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        ForgetTtlExtensometerSetting();
        m_queue = std::make_unique<SampleQueue>("HardwareTestSamples", lockTimeoutMs());
        m_hardware = SmartCountedPtr<Hardware>(new QueueHardware(*m_queue));
        m_manager = std::make_unique<HardwareManager>(m_hardware);
        m_useManager = std::make_unique<ZendalInstanceSeam<HardwareManager>::Scoped>(m_manager.get());
    }
    void TearDown() override {
        m_useManager.reset();
        m_manager.reset();
        m_hardware.reset();
        m_queue.reset();
        ForgetTtlExtensometerSetting();
        TempDataFolder::TearDown();
    }

    // Never waited for, unless a test has producers of its own.
    virtual std::uint32_t lockTimeoutMs() const { return 0; }
    void queue(const StreamMessagePtr& sample) { ASSERT_TRUE(m_queue->append(sample)); }

    RecordingEngine m_engine;
    ZendalInstanceSeam<TestEngineAccess>::Scoped m_useEngine{&m_engine};
    RecordingHardwareLog m_log;
    ZendalInstanceSeam<HardwareLog>::Scoped m_useLog{&m_log};
    std::unique_ptr<SampleQueue> m_queue;
    SmartCountedPtr<Hardware> m_hardware;
    std::unique_ptr<HardwareManager> m_manager;
    std::unique_ptr<ZendalInstanceSeam<HardwareManager>::Scoped> m_useManager;
};
