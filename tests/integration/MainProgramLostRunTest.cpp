// Runs that end other than by their own steps or the stop button, in the whole program against the stage
// process: the main window closed while the run goes on, and the stage killed in the middle of a run.
// Either way the run is stored with the samples that came, as a stop would store it.

#include "FixtureTest.h"
#include "KvRun.h"
#include "KvTest.h"
#include "MainProgramFixture.h"
#include "MonotonicClock.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using ProcessTest::ReadFile;
using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::MonotonicMilliseconds;

// Samples the run holds before the operator (or the stage's end) acts: about half a second at 100 Hz.
constexpr std::size_t kSamplesBefore = 50;

// A pull far beyond the fixture's target, so the run is still going when the case acts.
const std::vector<FixtureStep> kLongPull = {
    {L"KvPullToDistanceStep", {{L"CoefTargetDistance", L"30"}, {L"CoefSpeed", L"120"}}}};

std::size_t CurrentRunSamples() {
    return gKvTestPtr && gKvTestPtr->currentRun() ? gKvTestPtr->currentRun()->samples().size() : 0;
}

class MainProgramLostRunTest : public MainProgramFixture {
protected:
    // The fixture test with the long pull, run by the operator script; `duringRun` acts on its frames.
    void runLongPull(std::function<void(OperatorScript&)> duringRun) {
        OperatorScript* script = nullptr;
        ScriptedApplication* application = nullptr;
        installScreens(DefineSetupMenuPhrases, {}, kFramesAfterStop, &script, &application, kLongPull);
        script->m_duringRun = [script, duringRun] { duringRun(*script); };
        runProgram();
        ASSERT_TRUE(script->m_started) << ReadFile(dataDir() + "/stage-errors.txt");
    }

    // The run as stored in Runs/ and listed by the saved test.
    void expectRunStoredWithSamples(std::size_t atLeast) {
        const KvRunPtr run = loadRun(kFixture, {}, 1);
        ASSERT_TRUE(run) << "the run's sample file is in Runs/";
        EXPECT_GE(run->samples().size(), atLeast);
        const KvTestPtr saved = loadTest(kFixture);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->runs().size(), 1u) << "the saved test lists the run";
        expectNoExceptionLogged();
    }

    static constexpr int kFramesAfterStop = 30;
    static constexpr int kFramesToStop = 30;
};

} // namespace

TEST_F(MainProgramLostRunTest, TheWindowClosedDuringARunLeavesTheRunInRunsWithItsSamples) {
    std::size_t samplesAtClose = 0;
    runLongPull([&samplesAtClose](OperatorScript& script) {
        if (CurrentRunSamples() < kSamplesBefore)
            return;
        samplesAtClose = CurrentRunSamples();
        script.m_step = OperatorScript::Step::kClosed;
        TarvishProduct::instance().osMain()->closeMainWindow();
    });
    ASSERT_GE(samplesAtClose, kSamplesBefore) << "the window was closed during the run";
    expectRunStoredWithSamples(samplesAtClose);
    // The stop sent the motion's end before the program went.
    bool stopped = false;
    for (const ControllerCommand& command : m_relay->commands())
        stopped = stopped || command.m_code == cControllerCommand_stopMotion;
    EXPECT_TRUE(stopped);
}

TEST_F(MainProgramLostRunTest, TheStageKilledDuringARunStopsItWithinThirtyFramesKeepsItsSamplesAndSaysSo) {
    std::optional<std::uint32_t> killedAt;
    std::optional<std::uint32_t> stoppedAfterMs;
    std::size_t samplesAtKill = 0;
    int framesAfterKill = 0;
    bool shown = false;
    runLongPull([&, this](OperatorScript& script) {
        if (killedAt)
            ++framesAfterKill;
        if (killedAt || CurrentRunSamples() < kSamplesBefore)
            return;
        samplesAtKill = CurrentRunSamples();
        ASSERT_EQ(::kill(m_stagePid, SIGKILL), 0);
        killedAt = MonotonicMilliseconds();
        script.m_afterRun = [&] {
            stoppedAfterMs = ElapsedTicks(*killedAt, MonotonicMilliseconds());
            // The phrases are the program's, loaded once it runs.
            const std::wstring lost =
                ZendiTextManager::instance().phraseText(ZendalDataGuid(L"BoxConnectionLost"));
            shown = OpenMessageCount(lost) > 0;
        };
    });
    ASSERT_TRUE(killedAt) << "the stage was killed during the run";
    ASSERT_TRUE(stoppedAfterMs) << "the run stopped";
    // Counted in frames, as a loaded machine's slow frames stretch the milliseconds: at the program's 60
    // frames a second, 30 frames are half a second.
    EXPECT_LE(framesAfterKill, kFramesToStop) << *stoppedAfterMs << " ms after the kill";
    EXPECT_TRUE(shown) << "the operator is told the controller was lost";
    expectRunStoredWithSamples(samplesAtKill);
}
