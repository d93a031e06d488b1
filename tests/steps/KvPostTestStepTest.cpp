/*
 * Checks what a post-test step does once a run is over: the commands it sends tick by tick, how it
 * ends with and without automatic return, and when it prints. The fixture puts a pre-test step
 * with the batch settings in front of it and makes one run current. A recording printer stands in
 * for the real one, so the tests read back the reports asked for.
 */
#include "ControllerCommandCodes.h"
#include "IniSettings.h"
#include "KvPostTestStep.h"
#include "KvTest.h"
#include "RunEngineSupport.h"
#include "RunReportPrinter.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every report asked for, as "graph data flag batch".
class RecordingPrinter : public RunReportPrinter {
public:
    // The flags become digits: graph and data without the third flag, for batch B7, give "110 B7".
    // An empty batch name leaves the trailing blank that the expected texts show.
    void printRunReport(bool graph, bool data, bool flag, const std::wstring& batchName) override {
        printed.push_back(std::to_wstring(graph) + std::to_wstring(data) + std::to_wstring(flag) + L" " + batchName);
    }
    std::vector<std::wstring> printed;
};

class KvPostTestStepTest : public RunEngineTest {
protected:
    void SetUp() override {
        RunEngineTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        // The batch name and the batch size of 2 come from this step, and the print cases depend
        // on both.
        m_preTest = MakeStep(L"PreTest", {{L"CoefMaterialBatch", L"B7"}, {L"CoefMaterialBatchSize", L"2"}});
        gKvTestPtr->steps() = {m_preTest, m_step};
        m_step->setStepNo(2);
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->setCurrentRun(m_run);
    }
    void set(const wchar_t* key, const std::wstring& text) {
        m_step->findCoefficient(ZendalDataGuid(key))->valueHolder()->fromWideString(text);
    }
    // Ticks as the engine gives them: the samples' notifications, then the run action.
    std::vector<std::vector<std::int32_t>> runToTheEnd() {
        // One entry for each tick, including the last one, which is stored before the loop ends.
        std::vector<std::vector<std::int32_t>> ticks;
        KvRunStatus status;
        // The limit keeps a step that never finishes from hanging the test; the tick count checked
        // by the caller then shows the failure.
        for (int tick = 0; tick < 20; ++tick) {
            m_step->handleNotify(0, 0);
            const bool busy = m_step->doRunAction(status);
            ticks.push_back(takeCodes());
            if (!busy)
                break;
        }
        return ticks;
    }

    SmartCountedPtr<KvPostTestStep> m_step{new KvPostTestStep};
    KvTestStepPtr m_preTest;
    KvRunPtr m_run = MakeCounted<KvRun>();
    RecordingPrinter m_printer;
    // Declared after the printer it points to, so it is destroyed first and the printer outlives
    // its use.
    ZendalInstanceSeam<RunReportPrinter>::Scoped m_usePrinter{&m_printer};
};

TEST_F(KvPostTestStepTest, FinishingSendsOneGroupLowersTheRateEveryTickAndEndsAsAsked) {
    using Codes = std::vector<std::int32_t>;
    // The stop goes out inside a command group. It is expected on the last tick when automatic
    // return is off.
    const Codes stop = {cControllerCommand_beginCommandGroup, cControllerCommand_stopMotion,
                        cControllerCommand_endCommandGroup};
    struct Case {
        const wchar_t* autoReturn;
        Codes lastTick;
    };
    // With automatic return on, no stop is expected: the last tick sends nothing and one message
    // is posted instead.
    for (const Case& c : {Case{L"No", stop}, Case{L"Yes", {}}}) {
        SCOPED_TRACE(c.autoReturn);
        m_step->reset();
        m_messages.posted.clear();
        set(L"CoefAutoReturn", c.autoReturn);
        set(L"CoefRunsLimit", L"10");
        const auto ticks = runToTheEnd();
        // One tick starts the step, five lower the rate and one ends it. The check ends the test
        // on another count, because the lines below index up to tick 6.
        ASSERT_EQ(ticks.size(), 7u) << "the start, five phases and the end";
        EXPECT_EQ(ticks[0], (Codes{cControllerCommand_setStreamingRate, cControllerCommand_beginCommandGroup,
                                   cControllerCommand_resetWatches, cControllerCommand_resetFoundLimits,
                                   cControllerCommand_setStepNo, cControllerCommand_endCommandGroup}));
        for (std::size_t tick = 1; tick < 6; ++tick)
            EXPECT_EQ(ticks[tick], Codes{cControllerCommand_setStreamingRate}) << tick;
        EXPECT_EQ(ticks[6], c.lastTick);
        // The runs limit set on the step has been carried over to the test as a number.
        EXPECT_EQ(gKvTestPtr->maxRuns(), 10);
        EXPECT_TRUE(m_step->m_done);
        // Without a home position the test tells the operator instead of driving.
        EXPECT_EQ(m_messages.posted.size(), c.lastTick.empty() ? 1u : 0u);
    }
}

TEST_F(KvPostTestStepTest, PrintsAfterARunAsTheConditionAndTheBatchAsk) {
    // Built once and shared by the cases in which the run fails; a single result out of tolerance
    // is enough for that.
    const KvCoefficientPtr failing = ValueCoefficient(L"CoefPeak", L"1");
    failing->setPassTolerances(false);
    struct Case {
        const char* name;
        const wchar_t* condition;
        const wchar_t* content;
        bool runFails;
        const wchar_t* batchPrint;
        const wchar_t* batchRunNo;
        std::vector<std::wstring> printed;
    };
    // Condition 0 prints whatever the outcome, 1 after passing runs and 2 after failing ones. With
    // batch printing on, run 1 of a batch of 2 prints nothing, while run 2 completes the batch and
    // prints under its name.
    const Case cases[] = {
        {"always", L"0", L"PrintBoth", true, L"No", L"1", {L"110 "}},
        {"only passing runs, run fails", L"1", L"PrintGraph", true, L"No", L"1", {}},
        {"only passing runs, run passes", L"1", L"PrintGraph", false, L"No", L"1", {L"100 "}},
        {"only failing runs, run fails", L"2", L"PrintData", true, L"No", L"1", {L"010 "}},
        {"only failing runs, run passes", L"2", L"PrintData", false, L"No", L"1", {}},
        {"nothing to print", L"0", L"No", false, L"No", L"1", {}},
        {"batch not complete", L"0", L"PrintBoth", false, L"Yes", L"1", {}},
        {"batch complete", L"0", L"PrintBoth", false, L"Yes", L"2", {L"110 B7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_printer.printed.clear();
        // The condition is read from the settings file, not from the step, so it has to be written
        // before each call.
        WriteIniString(IniFileName, L"Test", L"PostPrintCondition", c.condition);
        set(L"CoefPrintResults", c.content);
        set(L"CoefBatchPrint", c.batchPrint);
        // Assigning a new list also drops the failing result that an earlier case may have added.
        m_run->coefficients() = {ValueCoefficient(L"CoefMaterialBatch", L"B7"),
                                 ValueCoefficient(L"CoefRunNo", c.batchRunNo)};
        if (c.runFails)
            m_run->coefficients().push_back(failing);
        m_step->printAfterRun();
        EXPECT_EQ(m_printer.printed, c.printed);
    }
}

TEST_F(KvPostTestStepTest, ARunPassesWhenEveryResultPasses) {
    KvRun run;
    // A run without results passes, since there is nothing to fail.
    EXPECT_TRUE(run.passesTolerances());
    run.coefficients() = {ValueCoefficient(L"CoefA", L"1"), ValueCoefficient(L"CoefB", L"2")};
    EXPECT_TRUE(run.passesTolerances());
    run.coefficients()[1]->setPassTolerances(false);
    EXPECT_FALSE(run.passesTolerances());
}

} // namespace
