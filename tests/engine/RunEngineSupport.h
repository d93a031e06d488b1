#pragma once

#include "DebugLogKeeper.h"
#include "FakeQuerySteps.h"
#include "OSMainAccess.h"

#include <cstdint>
#include <string>
#include <vector>

// GUIDs that count up and a millisecond clock the test moves.
class ClockOSMain : public CountingGuidOSMain {
public:
    std::uint32_t milliseconds() const override { return now; }
    std::uint32_t now = 1000;
};

// The engine's seams recorded, a clock the test moves, and the debug log kept.
class RunEngineTest : public EngineSeamTest {
protected:
    void SetUp() override {
        EngineSeamTest::SetUp();
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_log);
    }
    void TearDown() override {
        ZendalOSServices::install(m_previousServices);
        EngineSeamTest::TearDown();
    }

    void advanceClock(std::uint32_t ms) { m_clock->now += ms; }
    // The codes sent since the last call, each with its first argument when asked.
    std::vector<std::int32_t> takeCodes() {
        std::vector<std::int32_t> codes;
        for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
            codes.push_back(sent.m_code);
        m_commands.clearSent();
        return codes;
    }

    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
    DebugLogKeeper m_log;

private:
    ZendalOSServices* m_previousServices = nullptr;
};
