/*
 * Gives tests an emulated stage whose time, random numbers, log and folders are all under their
 * control. Settings and profiles are written first, the stage is built at its first use, and each
 * period then moves the clock by 50 ms before the stage acts on it. Nothing runs in the
 * background, so the same calls give the same results.
 */
#pragma once

#include "ControllerCommand.h"
#include "DemoStageEnvironment.h"
#include "DemoStageLog.h"
#include "DemoStageRandom.h"
#include "DemoStageSettings.h"
#include "EmulatedController.h"
#include "IniSettings.h"
#include "MonotonicClock.h"
#include "TempDataFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class FakeClock : public Vantrel::Platform::TickSource {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now{100000};
};

// Repeats its values in order; all zeros by default.
class ScriptedRandom : public DemoStageRandom {
public:
    // The empty check also keeps the modulo from dividing by zero. With {3, 7} the third call
    // takes index 2 % 2 = 0 and gives 3 again.
    int next() override { return m_values.empty() ? 0 : m_values[m_next++ % m_values.size()]; }
    void set(std::vector<int> values) {
        m_values = std::move(values);
        m_next = 0;
    }

private:
    std::vector<int> m_values;
    std::size_t m_next{0};
};

class CollectingLog : public DemoStageLog {
public:
    // Writes are joined without a separator, so a search can match text that spans two of them.
    void write(std::string_view text) override { m_text += text; }
    bool has(const std::string& part) const { return m_text.find(part) != std::string::npos; }
    std::string m_text;
};

// A stage with its own data and profile folders, noise 0 and the default slope of 1 N/mm, driven
// period by period on a fake clock.
class DemoStageFixture : public TempDataFolder {
protected:
    static constexpr std::uint32_t kPeriodMs = 50;

    // The base class goes first because dataDir() is needed for the profile folder.
    void SetUp() override {
        TempDataFolder::SetUp();
        m_profileFolder = dataDir() + "/stage";
        std::filesystem::create_directories(m_profileFolder);
        setSetting(L"ControllerEmulator", L"PercentNoise", L"0");
    }

    void setSetting(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
        WriteIniString(DemoStageSettings::kFileName, section, key, text);
    }

    void writeProfile(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends as the test wrote them, and the temporary stream closes
        // the file at the end of the statement.
        std::ofstream(m_profileFolder / name, std::ios::binary) << text;
    }

    // Building is put off until the first call, so a test can still write settings and profiles
    // beforehand. Reaching for record(), command() or sample() builds the stage too.
    EmulatedController& stage() {
        if (!m_stage)
            m_stage = std::make_unique<EmulatedController>(DemoStageEnvironment{
                m_clock, m_random, m_log, DemoStageSettings::kFileName, m_profileFolder});
        return *m_stage;
    }

    ControllerEmulatorRecord& record() { return stage().record(); }

    void command(std::int32_t code, float d1 = 0, float d2 = 0, float d3 = 0) {
        stage().performCommand(ControllerCommand::make(code, d1, d2, d3));
    }

    void runPeriods(int count) {
        for (int period = 0; period < count; ++period)
            runOnePeriod();
    }

    // Runs until the status word changes, at most `limit` periods; answers the periods run, 0 when the
    // status word never changed.
    int runUntilStatusChanges(int limit) {
        // Taken at the start of the run: a status bit that the preceding command has already set
        // doesn't count as a change.
        const std::uint32_t before = record().m_status;
        for (int period = 1; period <= limit; ++period) {
            runOnePeriod();
            if (record().m_status != before)
                return period;
        }
        return 0;
    }

    // When the stage has no sample to give, a default StreamMessage is answered instead.
    StreamMessage sample() {
        const std::optional<StreamMessage> taken = stage().takeSample(m_clock.m_now);
        return taken.value_or(StreamMessage{});
    }

    FakeClock m_clock;
    ScriptedRandom m_random;
    CollectingLog m_log;
    std::filesystem::path m_profileFolder;

private:
    void runOnePeriod() {
        const std::uint32_t last = m_clock.m_now;
        m_clock.m_now += kPeriodMs;
        stage().doPeriodActions(last, m_clock.m_now);
    }

    // Declared last so that it is destroyed first, while the clock, random source and log handed
    // to it still exist.
    std::unique_ptr<EmulatedController> m_stage;
};
