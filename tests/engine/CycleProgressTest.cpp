/*
 * Checks the short progress text that a running test gives for the cycle around its current step,
 * and the load direction of the current test. The fixture installs a settable clock and puts a
 * fresh test in the global pointer; each cycle case then places a cycle step behind its body, sets
 * the flow state and compares the text. Counting cycles read the pass from the flow state, while
 * duration cycles work from the clock and the step's start tick.
 */
#include "KvTest.h"

#include "FakeQuerySteps.h"
#include "ZendalDisplayFormatManager.h"

#include <gtest/gtest.h>

namespace {

// Time stands still until a test sets m_now, so elapsed times are exact.
class ClockOSMain : public CountingGuidOSMain {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 0;
};

class DurationCycleStep : public FakeQueryStep {
public:
    DurationCycleStep() : FakeQueryStep(L"KvCycleForDurationStep") {}
    std::uint32_t cycleStartTick() const override { return m_start; }
    std::uint32_t m_start = 0;
};

class PromptingStep : public FakeQueryStep {
public:
    PromptingStep() : FakeQueryStep(L"KvAskStep") {}
    bool isPrompting() const override { return true; }
};

// Adds the coefficients to the step it is given and hands the same step back, so a call can be
// nested in the one that places the step.
KvTestStepPtr StepWith(KvTestStepPtr step, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
    for (const auto& [id, text] : values)
        step->inputCoefficients().push_back(ValueCoefficient(id, text));
    return step;
}

// Steps: 0 plain, 1 the cycle body, 2 the cycle step over steps 2 to 3 (numbers), 3 plain.
class CycleProgressTest : public ::testing::Test {
protected:
    void SetUp() override { gKvTestPtr = KvTestPtr(new KvTest); }
    void TearDown() override { gKvTestPtr.reset(); }

    // Replaces the whole step list of the global test, so the cases of one loop share a test and
    // flow state carries over between them.
    KvTest& testWithCycle(KvTestStepPtr cycle) {
        KvTest& test = *gKvTestPtr;
        test.steps() = {KvTestStepPtr(new FakeQueryStep(L"KvPauseStep")), KvTestStepPtr(new FakeQueryStep(L"KvPauseStep")),
                        std::move(cycle), KvTestStepPtr(new FakeQueryStep(L"KvPauseStep"))};
        test.setRunning(true);
        // Indexes count from 0 and step numbers from 1: index 1 is step 2, inside a cycle that
        // starts at step 2.
        test.setRunStepIndex(1);
        return test;
    }

    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
};

// A pass number of 0 is shown as 1. The while-true cycle shows 10000 although its coefficient says
// 5.
TEST_F(CycleProgressTest, CountCyclesShowTheirPassAndCount) {
    struct Case {
        const char* name;
        const wchar_t* type;
        std::int32_t cycleNumber;
        bool running;
        const wchar_t* expected;
    } const cases[] = {
        {"third pass", L"KvCycleForNumberStep", 3, true, L"C 3 of 5"},
        {"before the first pass", L"KvCycleForNumberStep", 0, true, L"C 1 of 5"},
        {"while true", L"KvCycleWhileTrueStep", 2, true, L"C 2 of 10000"},
        {"not running", L"KvCycleForNumberStep", 3, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTest& test = testWithCycle(StepWith(KvTestStepPtr(new FakeQueryStep(c.type)),
                                              {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", L"5"}}));
        test.flowState().cycleNumber = c.cycleNumber;
        test.setRunning(c.running);
        EXPECT_EQ(test.cycleProgressText(), c.expected);
    }
}

TEST_F(CycleProgressTest, NoTextOutsideACycleOrWhileTheStepPrompts) {
    KvTest& test = testWithCycle(KvTestStepPtr(new FakeQueryStep(L"KvPauseStep")));
    EXPECT_EQ(test.cycleProgressText(), L"");
    test.setRunStepIndex(2);
    test.steps()[1] = StepWith(KvTestStepPtr(new FakeQueryStep(L"KvCycleForNumberStep")),
                               {{L"CoefStartingStep", L"1"}, {L"CoefNumberOfCycles", L"4"}});
    // This prompting step is not the running one, so the text of the cycle over steps 1 and 2
    // still shows.
    test.steps()[2] = KvTestStepPtr(new PromptingStep);
    test.flowState().cycleNumber = 2;
    test.setRunStepIndex(0);
    EXPECT_EQ(test.cycleProgressText(), L"C 2 of 4");
    test.steps()[0] = KvTestStepPtr(new PromptingStep);
    // The cycle and its pass are those that just gave "C 2 of 4"; the running step, now started
    // and prompting, is what empties the text.
    test.steps()[0]->m_started = true;
    EXPECT_EQ(test.cycleProgressText(), L"");
}

// The wrap case starts 4096 ms before the 32-bit tick returns to 0, so the clock reads 15500 -
// 4096 = 11404. Unsigned subtraction still gives 15500 ms, and 60 - 15.5 leaves 44.5 s. Past the
// end the remainder stops at 0.
TEST_F(CycleProgressTest, DurationCycleCountsDownAcrossTheTickWrap) {
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t elapsed;
        double remaining;
    } const cases[] = {
        {"15.5 s in", 100000u, 15500u, 44.5},
        {"past its end", 100000u, 70000u, 0.0},
        {"across the wrap", 0xFFFFF000u, 15500u, 44.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cycle = new DurationCycleStep;
        cycle->m_start = c.start;
        KvTest& test = testWithCycle(StepWith(KvTestStepPtr(cycle), {{L"CoefStartingStep", L"2"}, {L"CoefDuration", L"60"}}));
        // Clears the start tick and duration that the previous case left, so the checks below see
        // what this call stores.
        test.flowState() = {};
        m_clock->m_now = c.start + c.elapsed;
        EXPECT_EQ(test.cycleProgressText(), formats.formatTime(c.remaining));
        EXPECT_EQ(test.flowState().durationCycleStart, c.start);
        EXPECT_EQ(test.flowState().durationSeconds, 60.0);
    }
    // If both times were formatted alike, the comparisons above could not tell a running countdown
    // from an ended one.
    EXPECT_NE(formats.formatTime(44.5), formats.formatTime(0.0));
}

TEST_F(CycleProgressTest, DurationCycleBeforeItsStartingStepOrUnsetShowsNoTime) {
    auto* cycle = new DurationCycleStep;
    // Not 0, so a tick taken too early would show in the flow state.
    cycle->m_start = 5000;
    KvTest& test = testWithCycle(StepWith(KvTestStepPtr(cycle), {{L"CoefStartingStep", L"4"}, {L"CoefDuration", L"60"}}));
    // Found but not yet begun: counted as a cycle without a count, so no text and no tick taken.
    EXPECT_EQ(test.cycleProgressText(), L"");
    EXPECT_EQ(test.flowState().durationCycleStart, 0u);
}

TEST_F(CycleProgressTest, LoadDirectionOfTheCurrentTest) {
    // SetUp has already made a test, so it must go before the answer without one can be checked.
    gKvTestPtr.reset();
    EXPECT_EQ(CurrentTestLoadDirection(), 0);
    gKvTestPtr = KvTestPtr(new KvTest);
    EXPECT_EQ(CurrentTestLoadDirection(), 1);
}

} // namespace
