// A tensile test of pre-test, pull to break, data and post-test steps run to its end by the engine
// against the demonstration stage started as a process: the samples, the results and the commands as
// the stage saw them.

#include "DemoLoadCell.h"
#include "HeadlessStand.h"
#include "ProcessTestSupport.h"
#include "StepMakers.h"
#include "TedsChips.h"
#include "TensileProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ProcessTest::kPatience;
using ProcessTest::ReadFile;

using namespace TensileProgram;

class TensileRunTest : public ProcessTestSupport {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        const char* stage = std::getenv("Q7DEMOSTAGE");
        ASSERT_TRUE(stage) << "Q7DEMOSTAGE names the stage";
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        writeDataFile("stage/loadprofile.txt", kBreakingProfile);
        PlugInDemoLoadCell();
        m_stand = std::make_unique<HeadlessStand>();
        ASSERT_GT(start(stage, dataDir() + "/stage", dataDir() + "/stage-errors.txt"), 0);
        // The stage serves its command pipe once it streams.
        ASSERT_TRUE(m_stand->framesUntil([this] { return m_stand->samples().size() >= 2; }, kPatience))
            << ReadFile(dataDir() + "/stage-errors.txt");
        // Its load cell is attached from the first sample on: no load-cell change to report.
        for (const std::wstring& message : m_stand->messages())
            EXPECT_NE(message, L"StopTest|Load cell change during Test");
        m_stand->startHardware();
    }
    void TearDown() override {
        m_stand.reset();
        ResetTedsChips();
        ProcessTestSupport::TearDown();
    }

    std::string stageErrors() const { return ReadFile(dataDir() + "/stage-errors.txt"); }

    std::unique_ptr<HeadlessStand> m_stand;
};

TEST_F(TensileRunTest, APullToBreakRunsToItsEndOnTheStageAndItsResultsComeFromItsSamples) {
    const KvTestPtr test = MakeTensileTest();
    const std::size_t sentBefore = m_stand->sent().size();
    const std::size_t messagesBefore = m_stand->messages().size();
    test->startTest();
    ASSERT_TRUE(m_stand->framesUntil([&] { return !test->isRunning(); }, kPatience)) << stageErrors();
    ASSERT_TRUE(test->homeSet());
    const double home = test->homeDistance();
    // The stage goes on home after the test ends.
    ASSERT_TRUE(m_stand->framesUntil([&] { return HomeAgain(m_stand->samples()); }, kPatience)) << stageErrors();

    const RunOutcome outcome = CheckFinishedRun(*test, m_stand->samples(), m_stand->messages(), messagesBefore);
    ASSERT_GT(outcome.breakAt, 10u);
    // The stage stops in the period that finds the break, so the sample carrying it stands still; the
    // next one may already carry the return home, but the pull goes no further.
    const auto stageSample = std::find_if(m_stand->samples().begin(), m_stand->samples().end(),
                                          [](const StreamMessage& s) { return (s.m_s & kBreakBit) != 0; });
    ASSERT_NE(stageSample, m_stand->samples().end());
    EXPECT_FLOAT_EQ(stageSample->m_d, outcome.pulled[outcome.breakAt].m_d);
    EXPECT_FLOAT_EQ(stageSample->m_v, 0) << "the stage stopped at the break";

    // What the steps sent, the stage received: in order, none lost.
    EXPECT_TRUE(m_stand->tapFailures().empty()) << m_stand->tapFailures().front();
    CheckCommandsOfTheRun(m_stand->received(), m_stand->sent(), sentBefore, home);
}

} // namespace
