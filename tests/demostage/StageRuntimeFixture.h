#pragma once

#include "CommandQueue.h"
#include "DemoStageFixture.h"
#include "GuardedController.h"
#include "SampleSink.h"
#include "StreamLoop.h"
#include "StreamMessage.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class CollectingSink : public SampleSink {
public:
    void send(const StreamMessage& sample) override { m_samples.push_back(sample); }
    std::vector<StreamMessage> m_samples;
};

// Collects samples from another thread and lets the test wait for a count of them.
class WaitingSink : public SampleSink {
public:
    void send(const StreamMessage& sample) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_samples.push_back(sample);
        m_arrived.notify_all();
    }
    // The samples once there are `count` of them, or whatever came within the (generous) time-out.
    std::vector<StreamMessage> waitFor(std::size_t count,
                                       std::chrono::seconds timeout = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_arrived.wait_for(hold, timeout, [&] { return m_samples.size() >= count; });
        return m_samples;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<StreamMessage> m_samples;
};

// A log that several threads may write at once.
class LockedLog : public DemoStageLog {
public:
    void write(std::string_view text) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_text += text;
    }
    bool has(const std::string& part) {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_text.find(part) != std::string::npos;
    }
    std::size_t lineCount() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), '\n'));
    }

private:
    std::mutex m_lock;
    std::string m_text;
};

// The stage as its program puts it together (controller under its lock, command queue, stream loop),
// driven turn by turn on a fake clock with the samples collected.
class StageRuntimeFixture : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_profileFolder = dataDir() + "/stage";
        std::filesystem::create_directories(m_profileFolder);
        WriteIniString(DemoStageSettings::kFileName, L"ControllerEmulator", L"PercentNoise", L"0");
        m_controller = std::make_unique<GuardedController>(
            DemoStageEnvironment{m_clock, m_random, m_log, DemoStageSettings::kFileName, m_profileFolder});
        // Made here, after the test's runtime folder is set: the queue's lock lives in it.
        m_queueStorage = std::make_unique<CommandQueue>();
        m_loop = std::make_unique<StreamLoop>(*m_controller, *m_queueStorage, m_sink, m_clock);
    }

    void queue(std::int32_t code, float d1 = 0, float d2 = 0, float d3 = 0) {
        ASSERT_TRUE(queueOfCommands().append(ControllerCommand::make(code, d1, d2, d3)));
    }

    // Turns every `stepMs` until `durationMs` have passed; the last turn falls exactly at the end.
    void runFor(std::uint32_t durationMs, std::uint32_t stepMs = 1) {
        const std::uint32_t end = m_clock.m_now + durationMs;
        while (m_clock.m_now != end) {
            m_clock.m_now = end - m_clock.m_now < stepMs ? end : m_clock.m_now + stepMs;
            m_loop->turn(m_clock.m_now);
        }
    }

    std::uint32_t turnAt(std::uint32_t now) {
        m_clock.m_now = now;
        return m_loop->turn(now);
    }

    FakeClock m_clock;
    ScriptedRandom m_random;
    CollectingLog m_log;
    CommandQueue& queueOfCommands() { return *m_queueStorage; }

    std::filesystem::path m_profileFolder;
    std::unique_ptr<CommandQueue> m_queueStorage;
    CollectingSink m_sink;
    std::unique_ptr<GuardedController> m_controller;
    std::unique_ptr<StreamLoop> m_loop;
};
