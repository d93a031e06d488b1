#pragma once

// The tensile test program that the run harnesses share (pre-test with auto home, pull to break, data
// step with peak load, break distance and work, post-test with auto return), and the checks of how such
// a run ends that hold whichever way the stand is reached.

#include "BreakSuperCoefficient.h"
#include "ControllerCommand.h"
#include "ControllerCommandCodes.h"
#include "KvDataStep.h"
#include "KvRun.h"
#include "KvTest.h"
#include "MakeTestStep.h"
#include "MinMaxSuperCoefficient.h"
#include "StreamMessage.h"
#include "WorkSuperCoefficient.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace TensileProgram {

constexpr std::int32_t kBreakBit = 0x800;
constexpr std::int32_t kAtTargetBit = 0x100;
constexpr std::int32_t kPullStepNo = 2;
// Samples per second from the pre-test step on, as a number and as the step's setting.
constexpr int kSamplingRate = 100;
constexpr const wchar_t* kSamplingRateText = L"100";
// The break distance is where the load has dropped this far below its peak.
constexpr float kBreakPercentDrop = 50;

// Rises to 200 N at 3 mm and falls away: a specimen that breaks.
constexpr const char* kBreakingProfile = "5\n0 0\n2 100\n3 200\n3.5 40\n10 0\n";

inline std::string CommandText(const ControllerCommand& command) {
    return std::to_string(command.m_code) + "(" + std::to_string(command.m_data1) + "," +
           std::to_string(command.m_data2) + "," + std::to_string(command.m_data3) + ")";
}

// The run's copy of the data step's result of that class; its value, 1e12 without one.
inline double RunResult(const KvRun& run, const wchar_t* className) {
    for (const KvCoefficientPtr& coefficient : run.coefficients())
        if (coefficient->className() == className)
            return coefficient->valueHolder()->toDouble();
    ADD_FAILURE() << "the run holds no " << Vantrel::Text::ToUtf8(className);
    return 1e12;
}

// Pre-test, pull to break, data (peak load, break distance, work) and post-test, made the current test.
inline KvTestPtr MakeTensileTest() {
    const KvTestPtr test = MakeCounted<KvTest>();
    test->setTestFilePath(L"Tests\\Tensile.vnttestdef");
    // Results are set up within the current test, as the builder adds them.
    gKvTestPtr = test;
    test->steps() = {
        MakeTestStep(L"KvPreTestStep", 1,
                     {{L"CoefLoadCell", L"LoadCellAny"},
                      {L"CoefAutoHome", L"Yes"},
                      {L"CoefSamplingRate", kSamplingRateText}}),
        MakeTestStep(L"KvPullToBreakStep", kPullStepNo,
                     {{L"CoefMinBreak", L"50"}, {L"CoefBreakPercent", L"50"}, {L"CoefSpeed", L"120"}}),
        MakeTestStep(L"KvDataStep", 3, {}),
        MakeTestStep(L"KvPostTestStep", 4, {{L"CoefAutoReturn", L"Yes"}}),
    };
    KvDataStep& data = dynamic_cast<KvDataStep&>(*test->steps()[2]);
    const KvCoefficientPtr peakLoad = MakeCounted<MinMaxSuperCoefficient>(1, 1, false, L"TbMinMax");
    const KvCoefficientPtr breakDistance = MakeCounted<BreakSuperCoefficient>(1, 2, L"BreakDropAlgorithm");
    breakDistance->setPercentDrop(kBreakPercentDrop);
    const KvCoefficientPtr work = MakeCounted<WorkSuperCoefficient>(24, 1);
    // The run keeps its results by label.
    peakLoad->setLabel(L"Peak load");
    breakDistance->setLabel(L"Break distance");
    work->setLabel(L"Work");
    for (const KvCoefficientPtr& result : {peakLoad, breakDistance, work})
        data.appendResultCoefficient(result, false);
    return test;
}

// The stand stands still at home with its target reached.
inline bool HomeAgain(const std::vector<StreamMessage>& samples) {
    return !samples.empty() && (samples.back().m_s & kAtTargetBit) && samples.back().m_v == 0;
}

// What a finished run showed, for the harness's own checks and for comparing two runs.
struct RunOutcome {
    std::vector<StreamMessage> pulled; // the pull step's kept samples
    std::size_t breakAt = 0;           // index in `pulled` of the first one with the break
    double peakLoad = 0, breakDistance = 0, work = 0;
};

// The checks of a finished run that hold on every path: run 1 without error and no message to the
// operator after `messagesBefore`; the pull step's samples rise until the break and go no further;
// back within a hundredth of a millimetre of home; the results as computed from the kept samples.
// `drained` is every sample the engine took from the stand.
inline RunOutcome CheckFinishedRun(const KvTest& test, const std::vector<StreamMessage>& drained,
                                   const std::vector<std::wstring>& messages, std::size_t messagesBefore) {
    RunOutcome outcome;
    // The test holds run 1 without error.
    EXPECT_EQ(test.runs().size(), 1u);
    if (test.runs().size() != 1u)
        return outcome;
    const KvRunPtr run = test.runs().front();
    EXPECT_EQ(run->getRunNo(), 1);
    EXPECT_FALSE(run->error());
    EXPECT_FALSE(test.error());
    for (std::size_t index = messagesBefore; index < messages.size(); ++index) {
        const std::wstring& message = messages[index];
        if (message.rfind(L"PausePainting|", 0) != 0 && message.rfind(L"AllowPainting|", 0) != 0)
            ADD_FAILURE() << "message to the operator: " << Vantrel::Text::ToUtf8(message);
    }

    // The pull step's samples rise in distance until one carries the break, then the stand stops.
    const std::vector<StreamMessagePtr>& kept = run->samples();
    for (const StreamMessagePtr& sample : kept)
        if (sample->m_sn == kPullStepNo)
            outcome.pulled.push_back(*sample);
    const std::vector<StreamMessage>& pulled = outcome.pulled;
    const auto broke = std::find_if(pulled.begin(), pulled.end(),
                                    [](const StreamMessage& s) { return (s.m_s & kBreakBit) != 0; });
    EXPECT_NE(broke, pulled.end()) << pulled.size() << " samples of the pull step, none with the break";
    if (broke == pulled.end())
        return outcome;
    outcome.breakAt = static_cast<std::size_t>(broke - pulled.begin());
    EXPECT_GT(outcome.breakAt, 10u);
    if (outcome.breakAt <= 10u)
        return outcome;
    for (std::size_t index = 0; index <= outcome.breakAt; ++index) {
        EXPECT_EQ(pulled[index].m_cc, 1) << "sample " << index;
        if (index > 0 && pulled[index - 1].m_v > 0) {
            EXPECT_GT(pulled[index].m_wd, pulled[index - 1].m_wd) << "sample " << index;
        }
    }
    const float breakDistance = broke->m_d;
    for (auto later = broke + 1; later != pulled.end(); ++later)
        EXPECT_LE(later->m_d, breakDistance)
            << "pull step sample " << (later - pulled.begin()) << " past the break";

    // Back within a hundredth of a millimetre of the recorded home.
    EXPECT_TRUE(test.homeSet());
    EXPECT_FALSE(drained.empty());
    if (!drained.empty()) {
        EXPECT_NEAR(drained.back().m_wd, test.homeDistance(), 0.01);
    }

    // The results, from the recorded samples.
    float peak = -1e30f;
    for (const StreamMessagePtr& sample : kept)
        peak = std::max(peak, sample->m_l);
    outcome.peakLoad = RunResult(*run, L"MinMaxSuperCoefficient");
    EXPECT_NEAR(outcome.peakLoad, peak, 1e-3) << "peak load";
    // The drop crossing lies between the sample before the break and the one that carries it.
    outcome.breakDistance = RunResult(*run, L"BreakSuperCoefficient");
    // The samples up to the break are all kept, so the drop is among them.
    float highest = pulled.front().m_l;
    bool dropKept = false;
    for (std::size_t index = 1; index <= outcome.breakAt; ++index) {
        dropKept = dropKept || pulled[index].m_l <= highest * (100 - kBreakPercentDrop) / 100;
        highest = std::max(highest, pulled[index].m_l);
    }
    EXPECT_TRUE(dropKept) << "the load's drop is not among the pull step's samples";
    EXPECT_GT(outcome.breakDistance, (broke - 1)->m_d) << "break distance";
    EXPECT_LE(outcome.breakDistance, breakDistance) << "break distance";
    double area = 0;
    for (std::size_t index = 0; index + 2 < kept.size(); ++index)
        area += (kept[index + 1]->m_d - kept[index]->m_d) * (kept[index + 1]->m_l + kept[index]->m_l) / 2;
    outcome.work = RunResult(*run, L"WorkSuperCoefficient");
    EXPECT_NEAR(outcome.work, area, 1e-3) << "work";
    return outcome;
}

// The commands the stand got are those the steps sent, in order, with their arguments, and the test's
// own are among them: the pull step's settings and move, and the return to the recorded home.
inline void CheckCommandsOfTheRun(const std::vector<ControllerCommand>& received,
                                  const std::vector<ControllerCommand>& sent, std::size_t sentBefore,
                                  double home) {
    ASSERT_EQ(received.size(), sent.size());
    for (std::size_t index = 0; index < received.size(); ++index)
        ASSERT_EQ(CommandText(received[index]), CommandText(sent[index])) << "command " << index;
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

} // namespace TensileProgram
