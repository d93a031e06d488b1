// A tensile test of pre-test, pull to break, data and post-test steps run to its end by the engine
// against the demonstration stage started as a process: the samples, the results and the commands as
// the stage saw them.

#include "BreakSuperCoefficient.h"
#include "ControllerCommandCodes.h"
#include "DemoLoadCell.h"
#include "HeadlessStand.h"
#include "KvDataStep.h"
#include "KvRun.h"
#include "KvTest.h"
#include "MinMaxSuperCoefficient.h"
#include "ProcessTestSupport.h"
#include "MakeTestStep.h"
#include "StepMakers.h"
#include "TedsChips.h"
#include "WorkSuperCoefficient.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ProcessTest::kPatience;
using ProcessTest::ReadFile;

constexpr std::int32_t kBreakBit = 0x800;
constexpr std::int32_t kAtTargetBit = 0x100;
constexpr std::int32_t kPullStepNo = 2;

// Rises to 200 N at 3 mm and falls away: a specimen that breaks.
constexpr const char* kBreakingProfile = "5\n0 0\n2 100\n3 200\n3.5 40\n10 0\n";

std::string CommandText(const ControllerCommand& command) {
    return std::to_string(command.m_code) + "(" + std::to_string(command.m_data1) + "," +
           std::to_string(command.m_data2) + "," + std::to_string(command.m_data3) + ")";
}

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
    // The run's copy of the data step's result of that class; its value, 1e12 without one.
    static double RunResult(const KvRun& run, const wchar_t* className) {
        for (const KvCoefficientPtr& coefficient : run.coefficients())
            if (coefficient->className() == className)
                return coefficient->valueHolder()->toDouble();
        ADD_FAILURE() << "the run holds no " << Vantrel::Text::ToUtf8(className);
        return 1e12;
    }

    void TearDown() override {
        m_stand.reset();
        ResetTedsChips();
        ProcessTestSupport::TearDown();
    }

    // Pre-test, pull to break, data (peak load, break distance, work) and post-test.
    KvTestPtr makeTensileTest() {
        const KvTestPtr test = MakeCounted<KvTest>();
        test->setTestFilePath(L"Tests\\Tensile.vnttestdef");
        // Results are set up within the current test, as the builder adds them.
        gKvTestPtr = test;
        test->steps() = {
            MakeTestStep(L"KvPreTestStep", 1,
                     {{L"CoefLoadCell", L"LoadCellAny"}, {L"CoefAutoHome", L"Yes"}, {L"CoefSamplingRate", L"100"}}),
            MakeTestStep(L"KvPullToBreakStep", kPullStepNo,
                     {{L"CoefMinBreak", L"50"}, {L"CoefBreakPercent", L"50"}, {L"CoefSpeed", L"120"}}),
            MakeTestStep(L"KvDataStep", 3, {}),
            MakeTestStep(L"KvPostTestStep", 4, {{L"CoefAutoReturn", L"Yes"}}),
        };
        KvDataStep& data = dynamic_cast<KvDataStep&>(*test->steps()[2]);
        const KvCoefficientPtr peakLoad = MakeCounted<MinMaxSuperCoefficient>(1, 1, false, L"TbMinMax");
        const KvCoefficientPtr breakDistance = MakeCounted<BreakSuperCoefficient>(1, 2, L"BreakDropAlgorithm");
        breakDistance->setPercentDrop(50);
        const KvCoefficientPtr work = MakeCounted<WorkSuperCoefficient>(24, 1);
        // The run keeps its results by label.
        peakLoad->setLabel(L"Peak load");
        breakDistance->setLabel(L"Break distance");
        work->setLabel(L"Work");
        for (const KvCoefficientPtr& result : {peakLoad, breakDistance, work})
            data.appendResultCoefficient(result, false);
        return test;
    }

    std::string stageErrors() const { return ReadFile(dataDir() + "/stage-errors.txt"); }

    std::unique_ptr<HeadlessStand> m_stand;
};

TEST_F(TensileRunTest, APullToBreakRunsToItsEndOnTheStageAndItsResultsComeFromItsSamples) {
    const KvTestPtr test = makeTensileTest();
    const std::size_t sentBefore = m_stand->sent().size();
    const std::size_t messagesBefore = m_stand->messages().size();
    test->startTest();
    ASSERT_TRUE(m_stand->framesUntil([&] { return !test->isRunning(); }, kPatience)) << stageErrors();
    ASSERT_TRUE(test->homeSet());
    const double home = test->homeDistance();
    // The stage goes on home after the test ends.
    const auto homeAgain = [&] {
        const std::vector<StreamMessage>& samples = m_stand->samples();
        return !samples.empty() && (samples.back().m_s & kAtTargetBit) && samples.back().m_v == 0;
    };
    ASSERT_TRUE(m_stand->framesUntil(homeAgain, kPatience)) << stageErrors();

    // The test holds run 1 without error.
    ASSERT_EQ(test->runs().size(), 1u);
    const KvRunPtr run = test->runs().front();
    EXPECT_EQ(run->getRunNo(), 1);
    EXPECT_FALSE(run->error());
    EXPECT_FALSE(test->error());
    for (std::size_t index = messagesBefore; index < m_stand->messages().size(); ++index) {
        const std::wstring& message = m_stand->messages()[index];
        if (message.rfind(L"PausePainting|", 0) != 0 && message.rfind(L"AllowPainting|", 0) != 0)
            ADD_FAILURE() << "message to the operator: " << Vantrel::Text::ToUtf8(message);
    }

    // The pull step's samples rise in distance until one carries the break, then the stage stops.
    const std::vector<StreamMessagePtr>& kept = run->samples();
    std::vector<StreamMessage> pulled;
    for (const StreamMessagePtr& sample : kept)
        if (sample->m_sn == kPullStepNo)
            pulled.push_back(*sample);
    const auto broke = std::find_if(pulled.begin(), pulled.end(),
                                    [](const StreamMessage& s) { return (s.m_s & kBreakBit) != 0; });
    ASSERT_NE(broke, pulled.end()) << pulled.size() << " samples of the pull step, none with the break";
    const std::size_t breakAt = static_cast<std::size_t>(broke - pulled.begin());
    ASSERT_GT(breakAt, 10u);
    for (std::size_t index = 0; index <= breakAt; ++index) {
        EXPECT_EQ(pulled[index].m_cc, 1) << "sample " << index;
        if (index > 0 && pulled[index - 1].m_v > 0) {
            EXPECT_GT(pulled[index].m_wd, pulled[index - 1].m_wd) << "sample " << index;
        }
    }
    const float breakDistance = broke->m_d;
    // The stage stops in the period that finds the break, so the sample carrying it stands still; the
    // next one may already carry the return home, but the pull goes no further.
    const auto stageSample = std::find_if(m_stand->samples().begin(), m_stand->samples().end(),
                                          [](const StreamMessage& s) { return (s.m_s & kBreakBit) != 0; });
    ASSERT_NE(stageSample, m_stand->samples().end());
    EXPECT_FLOAT_EQ(stageSample->m_d, breakDistance);
    EXPECT_FLOAT_EQ(stageSample->m_v, 0) << "the stage stopped at the break";
    for (auto later = broke + 1; later != pulled.end(); ++later)
        EXPECT_LE(later->m_d, breakDistance) << "pull step sample " << (later - pulled.begin()) << " past the break";

    // Back within a hundredth of a millimetre of the recorded home.
    EXPECT_NEAR(m_stand->samples().back().m_wd, home, 0.01);

    // The results, from the recorded samples.
    float peak = -1e30f;
    for (const StreamMessagePtr& sample : kept)
        peak = std::max(peak, sample->m_l);
    EXPECT_NEAR(RunResult(*run, L"MinMaxSuperCoefficient"), peak, 1e-3) << "peak load";
    // The drop crossing lies between the sample before the break and the one that carries it.
    const double foundBreak = RunResult(*run, L"BreakSuperCoefficient");
    EXPECT_GT(foundBreak, (broke - 1)->m_d) << "break distance";
    EXPECT_LE(foundBreak, breakDistance) << "break distance";
    double area = 0;
    for (std::size_t index = 0; index + 2 < kept.size(); ++index)
        area += (kept[index + 1]->m_d - kept[index]->m_d) * (kept[index + 1]->m_l + kept[index]->m_l) / 2;
    EXPECT_NEAR(RunResult(*run, L"WorkSuperCoefficient"), area, 1e-3) << "work";

    // What the steps sent, the stage received: in order, none lost.
    const std::vector<ControllerCommand> received = m_stand->received();
    EXPECT_TRUE(m_stand->tapFailures().empty()) << m_stand->tapFailures().front();
    ASSERT_EQ(received.size(), m_stand->sent().size());
    for (std::size_t index = 0; index < received.size(); ++index)
        ASSERT_EQ(CommandText(received[index]), CommandText(m_stand->sent()[index])) << "command " << index;
    // The pull step's settings and move, and the return to the recorded home.
    const std::vector<ControllerCommand> ofTheTest(received.begin() + static_cast<std::ptrdiff_t>(sentBefore),
                                                   received.end());
    const auto has = [&](std::int32_t code, float data1, float data2) {
        return std::any_of(ofTheTest.begin(), ofTheTest.end(), [&](const ControllerCommand& command) {
            return command.m_code == code && command.m_data1 == data1 && command.m_data2 == data2;
        });
    };
    EXPECT_TRUE(has(cControllerCommand_setBreakPercent, 50, 0));
    EXPECT_TRUE(has(cControllerCommand_setMinBreak, 50, 0));
    EXPECT_TRUE(has(cControllerCommand_moveAtVelocity, 0, 120));
    EXPECT_TRUE(std::any_of(ofTheTest.begin(), ofTheTest.end(), [&](const ControllerCommand& command) {
        return command.m_code == cControllerCommand_gotoWorldDistanceAtVelocity &&
               command.m_data1 == static_cast<float>(home) && command.m_data2 > 0;
    })) << "the return home";
}

} // namespace
