// The tolerance view after a run of the fixture test: the verdicts it checks colour the run list, rows the
// view does not show included.

#include "MainProgramFixture.h"

#include "KvDataStep.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvRun.h"
#include "KvTest.h"
#include "RunManager.h"
#include "RunViewsAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MainProgramToleranceViewTest : public MainProgramFixture {};

constexpr int kResultsBefore = 40;

std::vector<std::int32_t> Rgb(const ListViewColour& colour) {
    return {colour.m_red, colour.m_green, colour.m_blue};
}

// The run list's colour of run 1 once the tolerance view rebuilt its rows, as its next paint does.
std::vector<std::int32_t> RunOneColourAfterARebuild() {
    ZendalListView& tolerance = RunViewsAccess::current().toleranceListView();
    tolerance.clearRowsBuilt();
    EXPECT_EQ(tolerance.rowCount(), kResultsBefore + 2) << "the run date, the padding results and Cycles";
    return Rgb(RunManager::instance().cellTextColour(0, 0));
}

} // namespace

// The last of many results has limits that name two test variables; a new upper limit fails run 1, and
// the run list shows it at the tolerance view's next rebuild although that row is far below its page.
TEST_F(MainProgramToleranceViewTest, ANewToleranceLimitRecoloursTheRunListAtOnce) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::vector<std::int32_t> passed;
    std::vector<std::int32_t> afterNewLimit;
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([] {
        std::vector<KvCoefficientPtr>& results = *gKvTestPtr->findDataStep()->dataCoefficients();
        for (int index = 1; index <= kResultsBefore; ++index) {
            const KvCoefficientPtr padding = MakeCounted<KvNumberOfCyclesDiscoveredCoefficient>();
            padding->setLabel(L"Cycles " + std::to_wstring(index));
            results.push_back(padding);
        }
        const KvCoefficientPtr cycles = MakeCounted<KvNumberOfCyclesDiscoveredCoefficient>();
        cycles->setLabel(L"Cycles");
        ASSERT_EQ(cycles->toleranceCount(), 2);
        cycles->getTolerance(0)->fromWideString(L"LowestCycles");
        cycles->getTolerance(1)->fromWideString(L"HighestCycles");
        results.push_back(cycles);
        gKvTestPtr->buildDefaultDataViewColumns();
    });
    const std::vector<ScriptedApplication::Step> limits = {
        [&] {
            // The operator shows the tolerance view in place of the data view.
            const KvRunPtr run = gKvTestPtr ? gKvTestPtr->getRun(0) : KvRunPtr();
            if (!run || run->needsResults())
                return false;
            ScriptedApplication::post(L"ToleranceFormat");
            gKvTestPtr->setVariableValue(L"LowestCycles", -1000000.0);
            gKvTestPtr->setVariableValue(L"HighestCycles", 1000000.0);
            passed = RunOneColourAfterARebuild();
            return true;
        },
        [&] {
            gKvTestPtr->setVariableValue(L"HighestCycles", -100000.0);
            afterNewLimit = RunOneColourAfterARebuild();
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    steps.insert(steps.end(), limits.begin(), limits.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_EQ(passed, (std::vector<std::int32_t>{255, 255, 255})) << "the selected run passes";
    EXPECT_EQ(afterNewLimit, (std::vector<std::int32_t>{255, 128, 128})) << "the selected run fails";
    expectNoExceptionLogged();
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
}
