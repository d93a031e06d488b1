/*
 * Covers the steps that send a test back to an earlier step: cycles by number, by duration and by
 * formula, and the loop over the whole test. Some tests call a lone step repeatedly through
 * arrive() and compare the status and command codes of each call. Others build a test with the
 * helpers of FlowStepTest, run it through the engine and compare the trace of step numbers. The
 * flow-control steps write no trace, so their numbers are missing from it. The rest check how the
 * start step follows a removal and which range is bracketed.
 */
#include "FlowStepsSupport.h"
#include "ZendiTextConversion.h"
#include "KvCycleForDurationStep.h"
#include "KvCycleWhileTrueStep.h"
#include "KvLoopTestStep.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<std::int32_t>;

// Adds to the engine fixture a way to drive one step by hand, without starting a test.
class CycleStepsTest : public FlowStepTest {
protected:
    // The flow-control requests of consecutive arrivals, each with the codes it sent.
    struct Arrival {
        KvRunStatus status;
        Codes codes;
    };
    // Plays the part of an engine that comes back to the step after each pass. Every call gets a
    // new status, so a request cannot leak into the next arrival, and the step is not reset in
    // between, so its count and its done mark carry on.
    std::vector<Arrival> arrive(KvTestStep& step, int times) {
        std::vector<Arrival> arrivals;
        for (int i = 0; i < times; ++i) {
            m_commands.clearSent();
            Arrival arrival;
            EXPECT_FALSE(step.doRunAction(arrival.status));
            arrival.codes = takeCodes();
            arrivals.push_back(arrival);
        }
        return arrivals;
    }
    // A jump (or a loop) to `to` handing over the number of the next pass.
    static KvRunStatus Request(std::int32_t to, std::int32_t next, bool loop = false) {
        // The flag chooses between two sets of three fields: a loop fills the loop fields, a jump
        // the jump and cycle fields. The rest keep their defaults, so comparing whole statuses
        // also proves that nothing else was requested.
        KvRunStatus status;
        (loop ? status.loopSteps_ : status.jumpSteps_) = true;
        (loop ? status.loopToStep_ : status.jumpToStep_) = to;
        (loop ? status.loopNo_ : status.cycleNo_) = next;
        return status;
    }
    static const Codes kGroup;
};

// Vectors compare by length and order, so the codes must be sent exactly in this sequence.
const Codes CycleStepsTest::kGroup{1021, 1001, 1024, 1022};

// At the first arrival pass 1 is already over, so the step asks for pass 2, then for pass 3. The
// third arrival ends the cycle, because three passes have run.
TEST_F(CycleStepsTest, ACountedCycleHandsOverItsCycleNumbersThenEnds) {
    const KvTestStepPtr cycle = makeStep(L"KvCycleForNumberStep",
                                         {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", L"3"}});
    cycle->setStepNo(4);
    KvRunStatus ends;
    ends.endCycle_ = true;
    const std::vector<Arrival> arrivals = arrive(*cycle, 4);
    EXPECT_EQ(arrivals[0].status, Request(2, 2));
    EXPECT_EQ(arrivals[1].status, Request(2, 3));
    EXPECT_EQ(arrivals[2].status, ends);
    EXPECT_TRUE(cycle->m_done);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(arrivals[static_cast<std::size_t>(i)].codes, kGroup) << i;
    EXPECT_EQ(arrivals[3].codes, Codes{}) << "a finished step sends nothing";
    EXPECT_EQ(m_commands.sent().size(), 0u);
}

// The counts show how far each step got. With the number given but no starting step, the arrival
// was counted before the step gave up, hence 1; without the number, the duration or the formula
// cycle's starting step it gave up before counting, hence 0.
TEST_F(CycleStepsTest, AnUndefinedSettingFinishesTheStepWithoutARequest) {
    struct Case {
        const wchar_t* type;
        Settings settings;
        std::int32_t counted;
    } cases[] = {
        {L"KvCycleForNumberStep", {{L"CoefNumberOfCycles", L"3"}}, 1},
        {L"KvCycleForNumberStep", {{L"CoefStartingStep", L"2"}}, 0},
        {L"KvCycleForDurationStep", {{L"CoefStartingStep", L"2"}}, 0},
        {L"KvLoopTestStep", {{L"CoefNumberOfLoops", L"3"}}, 1},
        {L"KvCycleWhileTrueStep", {}, 0},
    };
    for (const Case& c : cases) {
        const KvTestStepPtr step = makeStep(c.type, c.settings);
        const std::vector<Arrival> arrivals = arrive(*step, 1);
        EXPECT_EQ(arrivals[0].status, KvRunStatus()) << Vantrel::Text::ToUtf8(c.type);
        EXPECT_TRUE(step->m_done) << Vantrel::Text::ToUtf8(c.type);
        EXPECT_FALSE(step->m_failed) << Vantrel::Text::ToUtf8(c.type);
        // The loop step is not a CyclingStep. The other branch casts without a check, so a new
        // case must be one of these two kinds.
        if (const auto* cycling = dynamic_cast<const CyclingStep*>(step.get())) {
            EXPECT_EQ(cycling->cycleCount(), c.counted) << Vantrel::Text::ToUtf8(c.type);
        } else {
            EXPECT_EQ(static_cast<const KvLoopTestStep&>(*step).loopCount(), c.counted);
        }
    }
}

// Steps 2 and 3 form the range, step 4 is the cycle, and 5 and 6 close the test. A count of 3 runs
// the range three times in all, not three times more; 2.9 loses its fraction and gives two passes.
TEST_F(CycleStepsTest, ThroughTheEngineTheRangeRunsAsOftenAsCounted) {
    struct Case {
        const char* name;
        const wchar_t* cycles;
        double n;
        Trace order;
    } cases[] = {
        {"three", L"3", 0, {L"1", L"2", L"3", L"2", L"3", L"2", L"3", L"5", L"6"}},
        {"a count of 2.9 is two", L"N", 2.9, {L"1", L"2", L"3", L"2", L"3", L"5", L"6"}},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty trace and step list, so numbering begins at 1 again.
        newTest();
        m_test->setVariableValue(L"N", c.n);
        opening();
        plain();
        plain();
        real(L"KvCycleForNumberStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", c.cycles}});
        closing();
        m_test->startTest();
        ASSERT_TRUE(runToEnd()) << c.name;
        EXPECT_EQ(m_trace, c.order) << c.name;
        // The number of the pass is cleared once the counted cycle ends, unlike with a duration
        // cycle.
        EXPECT_EQ(m_test->flowState().cycleNumber, 0) << c.name;
        EXPECT_FALSE(m_test->runs().back()->error()) << c.name;
    }
}

TEST_F(CycleStepsTest, AnUnknownCountIsAStepError) {
    opening();
    plain();
    const KvTestStepPtr cycle =
        real(L"KvCycleForNumberStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", L"Nowhere"}});
    closing();
    // A label of a result of the run is accepted, but the lookup does not search the results.
    const KvCoefficientPtr result = ValueCoefficient(L"CoefFake", L"3");
    // The same name as the count setting, which makes the text acceptable as a setting but still
    // not solvable as a number.
    result->setLabel(L"Nowhere");
    m_test->currentRun()->coefficients().push_back(result);
    const std::vector<Arrival> arrivals = arrive(*cycle, 1);
    EXPECT_TRUE(cycle->m_failed);
    EXPECT_NE(cycle->m_errorText.find(L"Cannot find formula / variable 'Nowhere'"), std::wstring::npos);
    // The group goes out even though the step fails.
    EXPECT_EQ(arrivals[0].codes, kGroup);
}

// With one second per tick, 2 s have passed at the cycle step's first arrival, less than 4.5, so
// it jumps. At the second arrival 5 s have passed and it lets the test go on. The time ran out
// between steps 3 and 4 of the second pass, which was still completed.
TEST_F(CycleStepsTest, ADurationCycleFinishesTheCycleInWhichTheTimeRunsOut) {
    opening();
    plain();
    plain();
    const KvTestStepPtr cycle =
        real(L"KvCycleForDurationStep", {{L"CoefStartingStep", L"2"}, {L"CoefDuration", L"4.5"}});
    closing();
    m_test->startTest();
    std::uint32_t leftStart = 0;
    ASSERT_TRUE(runToEnd([&] {
        // The clock of the tick in which step 2 ran.
        if (m_trace.size() == 2 && leftStart == 0)
            leftStart = m_clock->now;
        // Moved on only after the clock was read above, so the value read is still that of the
        // tick in which step 2 ran.
        advanceClock(1000);
    }));
    // 2 and 3 at +0 s and +1 s, the cycle step at +2 s jumps; again at +3 s, +4 s; at +5 s the time is out.
    EXPECT_EQ(m_trace, (Trace{L"1", L"2", L"3", L"2", L"3", L"5", L"6"}));
    const auto& duration = static_cast<const KvCycleForDurationStep&>(*cycle);
    // The duration counts from the first run of the starting step, not from the first arrival at
    // the cycle step.
    EXPECT_EQ(duration.cycleStartTick(), leftStart);
    EXPECT_EQ(m_test->flowState().durationCycleStart, leftStart);
    EXPECT_DOUBLE_EQ(m_test->flowState().durationSeconds, 4.5);
    EXPECT_EQ(m_test->flowState().cycleNumber, 2) << "the duration step keeps the last cycle's number";
    EXPECT_DOUBLE_EQ(duration.timerDuration(), 4.5);
}

// Step 4 repeats step 3 once, and step 5 sends the test back to step 2. Step 3 must run twice in
// both passes of the loop; a count kept from the first pass would break the second group of 2, 3,
// 3. Each pass of the loop leaves a run of its own, hence two.
TEST_F(CycleStepsTest, ALoopOfTheTestStartsTheCycleCountAgain) {
    opening();
    plain();
    plain();
    real(L"KvCycleForNumberStep", {{L"CoefStartingStep", L"3"}, {L"CoefNumberOfCycles", L"2"}});
    real(L"KvLoopTestStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfLoops", L"2"}});
    closing();
    m_test->startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(m_trace, (Trace{L"1", L"2", L"3", L"3", L"2", L"3", L"3", L"6", L"7"}));
    EXPECT_EQ(m_test->runs().size(), 2u);
}

// The start is step 4. Removing step 1 or 3 moves it down to 3, while removing step 4 itself or a
// later one leaves the number at 4.
TEST_F(CycleStepsTest, RemovingAStepBeforeTheRangeMovesItsStart) {
    struct Case {
        std::int32_t removed;
        const wchar_t* start;
    } cases[] = {{1, L"3"}, {3, L"3"}, {4, L"4"}, {5, L"4"}};
    for (const wchar_t* type : {L"KvCycleForNumberStep", L"KvCycleForDurationStep", L"KvCycleWhileTrueStep"}) {
        for (const Case& c : cases) {
            const KvTestStepPtr cycle = makeStep(type, {{L"CoefStartingStep", L"4"}});
            cycle->stepRemoved(c.removed);
            EXPECT_EQ(cycle->findCoefficient(ZendalDataGuid(L"CoefStartingStep"))->valueHolder()->toWideString(),
                      c.start);
        }
    }
}

// The range has already run once when the loop step is reached, so counts of 0 and -1 still give
// one run, the same as 1. A count of 2.9 gives two.
TEST_F(CycleStepsTest, TheLoopSavesOneRunPerCountedPass) {
    struct Case {
        const wchar_t* loops;
        std::size_t runs;
    } cases[] = {{L"3", 3}, {L"1", 1}, {L"0", 1}, {L"-1", 1}, {L"2.9", 2}};
    for (const Case& c : cases) {
        newTest();
        opening();
        plain();
        real(L"KvLoopTestStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfLoops", c.loops}});
        closing();
        m_test->startTest();
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(m_test->runs().size(), c.runs) << Vantrel::Text::ToUtf8(c.loops);
        EXPECT_FALSE(m_test->runs().back()->error());
    }
}

TEST_F(CycleStepsTest, TheLoopHandsOverThePassNumbersAndKeepsItsCountAcrossResets) {
    const KvTestStepPtr loop =
        makeStep(L"KvLoopTestStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfLoops", L"3"}});
    loop->setStepNo(3);
    std::vector<Arrival> arrivals = arrive(*loop, 1);
    // The count must survive both kinds of reset, since they happen between passes; otherwise the
    // next arrival would ask for pass 2 again instead of pass 3.
    loop->resetForJump();
    loop->resetForLoop();
    const std::vector<Arrival> more = arrive(*loop, 2);
    arrivals.insert(arrivals.end(), more.begin(), more.end());
    EXPECT_EQ(arrivals[0].status, Request(2, 2, true));
    EXPECT_EQ(arrivals[1].status, Request(2, 3, true));
    // Unlike a counted cycle, which reports its end in the status, the finished loop leaves the
    // status untouched.
    EXPECT_EQ(arrivals[2].status, KvRunStatus());
    EXPECT_TRUE(loop->m_done);
    for (const Arrival& arrival : arrivals)
        EXPECT_EQ(arrival.codes, kGroup);
    // The full reset is the one that clears the count.
    loop->reset();
    EXPECT_EQ(static_cast<const KvLoopTestStep&>(*loop).loopCount(), 0);
}

// Pre-test, "$N = $N + 1", a trace step, cycle while "$N < 4", data, post-test.
TEST_F(CycleStepsTest, CycleWhileTrueRepeatsWhileItsFormulaHolds) {
    // The variable starts from 0, so the cycle step sees 1, 2 and 3 and jumps back, then sees 4
    // and goes on. Step 3 therefore runs four times.
    opening();
    const KvTestStepPtr calc = real(L"KvCalcStep", {{L"CoefVariableName", L"$N"}});
    setFormula(calc, FormulaOf({L"$N", L"+", L"1"}));
    plain();
    const KvTestStepPtr cycle = real(L"KvCycleWhileTrueStep", {{L"CoefStartingStep", L"2"}});
    setFormula(cycle, FormulaOf({L"$N", L"<", L"4"}));
    closing();
    m_test->startTest();
    // Drops what the start of the test sent, so that the check at the end sees only commands sent
    // while the steps ran.
    m_commands.clearSent();
    std::vector<std::int32_t> cycleNumbers;
    // Looks at the number before each tick and keeps only changes. The first pass shows 0, not 1,
    // because a number is handed over only with a jump; 4 remains to the end.
    ASSERT_TRUE(runToEnd([&] {
        if (cycleNumbers.empty() || cycleNumbers.back() != m_test->flowState().cycleNumber)
            cycleNumbers.push_back(m_test->flowState().cycleNumber);
    }));
    EXPECT_EQ(m_trace, (Trace{L"1", L"3", L"3", L"3", L"3", L"5", L"6"}));
    EXPECT_EQ(cycleNumbers, (std::vector<std::int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(logCount(L"Cycle condition is TRUE\n"), 3u);
    EXPECT_EQ(logCount(L"Cycle condition is FALSE\n"), 1u);
    double n = 0;
    ASSERT_TRUE(m_test->getVariableValue(L"$N", n));
    EXPECT_EQ(n, 4.0);
    EXPECT_FALSE(m_test->runs().back()->error());
    for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
        EXPECT_NE(sent.m_code, 1001) << "neither step sends a group";
}

// The arrival is counted before the formula is solved, so the count is 1 although no jump follows.
// The failure of the step becomes an error of the run.
TEST_F(CycleStepsTest, CycleWhileTrueOnAnUnsolvableFormulaStopsTheTest) {
    opening();
    plain();
    const KvTestStepPtr cycle = real(L"KvCycleWhileTrueStep", {{L"CoefStartingStep", L"2"}});
    setFormula(cycle, Unsolvable());
    closing();
    m_test->startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(m_test->runs().back()->error());
    EXPECT_NE(cycle->m_errorText.find(L"Could not solve formula"), std::wstring::npos);
    EXPECT_EQ(static_cast<const KvCycleWhileTrueStep&>(*cycle).cycleCount(), 1);
}

// The quotient counts as 0 and so as false, not as an unsolvable formula. The test passes the
// cycle step after a single pass and ends without an error.
TEST_F(CycleStepsTest, CycleWhileTrueOverADivisionByZeroEndsTheCycle) {
    opening();
    plain();
    const KvTestStepPtr cycle = real(L"KvCycleWhileTrueStep", {{L"CoefStartingStep", L"2"}});
    setFormula(cycle, FormulaText(L"1/0"));
    plain();
    closing();
    m_test->startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(m_trace, (Trace{L"1", L"2", L"4", L"5", L"6"}));
    EXPECT_EQ(logCount(L"Cycle condition is FALSE\n"), 1u);
    EXPECT_FALSE(m_test->runs().back()->error());
}

// A range is shown when the settings it needs are present: the start for each type, and also the
// count or duration except for the formula cycle. The count N has no variable behind it and still
// spans, so the value itself is not looked up.
TEST_F(CycleStepsTest, RepeatRangesAreBracketedInBlue) {
    struct Case {
        const wchar_t* type;
        Settings settings;
        bool spans;
    } cases[] = {
        {L"KvCycleForNumberStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", L"3"}}, true},
        {L"KvCycleForNumberStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", L"N"}}, true},
        {L"KvCycleForNumberStep", {{L"CoefNumberOfCycles", L"3"}}, false},
        {L"KvCycleForDurationStep", {{L"CoefStartingStep", L"2"}, {L"CoefDuration", L"10"}}, true},
        {L"KvCycleForDurationStep", {{L"CoefStartingStep", L"2"}}, false},
        {L"KvLoopTestStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfLoops", L"3"}}, true},
        {L"KvLoopTestStep", {{L"CoefStartingStep", L"2"}}, false},
        {L"KvCycleWhileTrueStep", {{L"CoefStartingStep", L"2"}}, true},
        {L"KvCycleWhileTrueStep", {}, false},
    };
    for (const Case& c : cases) {
        const KvTestStepPtr step = makeStep(c.type, c.settings);
        step->setStepNo(6);
        KvTestStep::StepRange range;
        ASSERT_EQ(step->repeatRange(range), c.spans) << Vantrel::Text::ToUtf8(c.type);
        if (c.spans) {
            // The bracket runs from the starting step to the step itself, here 2 to 6.
            EXPECT_TRUE(range.from == 2 && range.to == 6 && range.kind == 1 && range.blue == 255 && range.red == 0);
        }
    }
}

} // namespace
