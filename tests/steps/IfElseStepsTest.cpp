/*
 * Runs If, Else, End Test and Clear Runs steps inside a small test and checks which steps leave
 * their number in the trace. A case builds its steps in order from opening() to closing(), starts
 * the test, then runs it to the end or tick by tick. The trace shows the path taken, while the log
 * and the sent commands show how the If step came to its decision. Log and commands belong to the
 * fixture, so loops over cases clear them where they count entries.
 */
#include "FlowStepsSupport.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pre-test, If, its body, Else, its body, data, post-test.
class IfElseTest : public FlowStepTest {
protected:
    // Numbers the steps 1 to 7: pre-test, If (2), its body (3), Else (4), its body (5), data,
    // post-test. The If and Else steps leave no trace entry themselves, so the expected traces
    // lack 2 and 4.
    KvTestStepPtr ifElse(const Settings& settings, const SmartCountedPtr<QuorbitFormula>& formula = {}) {
        opening();
        const KvTestStepPtr step = real(L"KvIfStep", settings);
        if (formula)
            setFormula(step, formula);
        plain(1);
        real(L"KvElseStep");
        plain(1);
        closing();
        return step;
    }
};

TEST_F(IfElseTest, TheConditionPicksTheIfOrTheElseBody) {
    const Trace ifBody{L"1", L"3", L"6", L"7"};
    const Trace elseBody{L"1", L"5", L"6", L"7"};
    // The formula cases bracket the truth limit from both sides of zero: a magnitude of 4e-8
    // counts as false and 6e-8 as true. With X at -1, X + 1 gives 0 and so false, while 1/0 + 1
    // becomes 0 + 1 and so true.
    struct Case {
        const char* name;
        const wchar_t* condition;
        SmartCountedPtr<QuorbitFormula> formula;
        double x;
        Trace order;
        // Null for the fixed conditions, whose log is then not checked.
        const wchar_t* decision;
    } cases[] = {
        {"true", L"ListTrue", {}, 0, ifBody, nullptr},
        {"false", L"ListFalse", {}, 0, elseBody, nullptr},
        {"4e-8 is false", L"ListFormula", FormulaOf({L"X"}), 4e-8, elseBody, L"If step is FALSE\n"},
        {"-4e-8 is false", L"ListFormula", FormulaOf({L"X"}), -4e-8, elseBody, L"If step is FALSE\n"},
        {"6e-8 is true", L"ListFormula", FormulaOf({L"X"}), 6e-8, ifBody, L"If step is TRUE\n"},
        {"-6e-8 is true", L"ListFormula", FormulaOf({L"X"}), -6e-8, ifBody, L"If step is TRUE\n"},
        {"a formula over a variable", L"ListFormula", FormulaOf({L"X", L"+", L"1"}), -1, elseBody,
         L"If step is FALSE\n"},
        {"unsolvable skips the body", L"ListFormula", Unsolvable(), 0, elseBody,
         L"ERROR: If step formula could not be evaluated.\n"},
        // A division by zero solves, with 0 in the quotient's place.
        {"a division by zero is 0", L"ListFormula", FormulaText(L"1/0"), 0, elseBody, L"If step is FALSE\n"},
        {"solving goes on after a division by zero", L"ListFormula", FormulaText(L"1/0 + 1"), 0, ifBody,
         L"If step is TRUE\n"},
    };
    for (const Case& c : cases) {
        newTest();
        m_log.lines.clear();
        m_test->setVariableValue(L"X", c.x);
        const KvTestStepPtr step = ifElse({{L"CoefCondition", c.condition}}, c.formula);
        m_test->startTest();
        // Drops what was sent up to here, so the check at the end sees just the commands of the
        // run itself.
        m_commands.clearSent();
        ASSERT_TRUE(runToEnd()) << c.name;
        EXPECT_EQ(m_trace, c.order) << c.name;
        // Even a formula that cannot be solved leaves the run without an error; it just takes the
        // Else path.
        EXPECT_FALSE(m_test->runs().back()->error()) << c.name;
        if (c.decision) {
            EXPECT_EQ(logCount(c.decision), 1u) << c.name;
            EXPECT_TRUE(logged(L"KvIfStep completedIfTest_==TRUE\n")) << c.name;
        }
        // The input-line test below expects 1002 when its If step starts, so these conditions must
        // not send it.
        for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
            EXPECT_NE(sent.m_code, 1002) << c.name << ": the If step sends nothing here";
    }
}

TEST_F(IfElseTest, AnInputLineIsDecidedByTheFirstRealSample) {
    struct Case {
        const wchar_t* line;
        const wchar_t* state;
        std::vector<std::int32_t> words;
        bool runsIfBody;
    } cases[] = {
        {L"InputLine3", L"OutputActiveHigh", {1}, true},
        {L"InputLine3", L"OutputActiveHigh", {2}, false},
        {L"InputLine3", L"OutputActiveLow", {1}, false},
        {L"InputLine3", L"OutputActiveLow", {2}, true},
        {L"InputLine10", L"OutputActiveHigh", {128}, true},
        {L"InputLine10", L"OutputActiveHigh", {127}, false},
        {L"InputLine10", L"OutputActiveLow", {128, 0}, false},
    };
    for (const Case& c : cases) {
        const std::wstring name = std::wstring(c.line) + L" " + c.state + L" " + std::to_wstring(c.words.front());
        newTest();
        m_log.lines.clear();
        const KvTestStepPtr step =
            ifElse({{L"CoefCondition", L"ListIOLine"}, {L"CoefIO", c.line}, {L"CoefIOState", c.state}});
        m_test->startTest();
        // Clearing before each action leaves just the commands of the tick in which the If step
        // started. The running check ends the loop should the step never start.
        while (!step->m_started && m_test->isRunning()) {
            m_commands.clearSent();
            m_test->performRunAction();
        }
        std::vector<std::wstring> sent;
        for (const ControllerCommandSink::SentCommand& command : m_commands.sent())
            sent.push_back(std::to_wstring(command.m_code) + L"(" + std::to_wstring(static_cast<int>(command.m_data1)) + L")");
        EXPECT_EQ(sent, (std::vector<std::wstring>{L"1021(0)", L"1001(0)", L"1002(0)", L"1024(2)", L"1022(0)"}));

        // A tick with only the no-sample call decides nothing.
        m_test->performRunAction();
        EXPECT_FALSE(step->m_done);
        EXPECT_TRUE(logged(L"KvIfStep completedIfTest_==FALSE\n"));

        // All words are queued before the next tick, so the step meets them together and must pick
        // the first. The 2 is the If step's number.
        for (std::int32_t word : c.words)
            m_test->currentRun()->samples().push_back(Sample(2, 0, word));
        ASSERT_TRUE(runToEnd()) << Vantrel::Text::ToUtf8(name);
        EXPECT_EQ(m_trace, (c.runsIfBody ? Trace{L"1", L"3", L"6", L"7"} : Trace{L"1", L"5", L"6", L"7"}))
            << Vantrel::Text::ToUtf8(name);
        EXPECT_EQ(logCount(c.runsIfBody ? L"If step is TRUE\n" : L"If step is FALSE\n"), 1u) << Vantrel::Text::ToUtf8(name);
    }
}

TEST_F(IfElseTest, AnInputLineOutsideThreeToTenNeverDecides) {
    const KvTestStepPtr step = ifElse({{L"CoefCondition", L"ListIOLine"}, {L"CoefIO", L"InputLineChooseOne"}});
    m_test->startTest();
    for (int tick = 0; tick < 5; ++tick) {
        m_test->currentRun()->samples().push_back(Sample(2, 0, 255));
        m_test->performRunAction();
    }
    EXPECT_TRUE(m_test->isRunning());
    EXPECT_TRUE(step->m_started);
    EXPECT_FALSE(step->m_done);
}

// The notify line is written in place at every sample: the widest numbers and negative ones come out
// whole, and a status of 0 or with bit 0x2 writes none.
TEST_F(IfElseTest, TheNotifyLineCarriesBothNumbersWhole) {
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    // Bit 0x2 decides for a nonzero status. The highest value has all its lower bits set, so it
    // writes nothing; taking 2 from it clears that bit and the line appears. The lowest value has
    // just the sign bit, and -3 ends in binary 101, so both write.
    struct Case {
        std::int32_t status;
        std::int32_t io;
        bool logs;
    } cases[] = {
        {1, 0, true},
        {1, -1, true},
        {kLowest, kLowest, true},
        {kHighest - 2, kHighest, true},
        {-3, 1234567, true},
        {0, 5, false},
        {2, 5, false},
        {kHighest, 5, false},
    };
    const KvTestStepPtr step = ifElse({{L"CoefCondition", L"ListFormula"}}, FormulaOf({L"X"}));
    KvRunStatus status;
    status.clear();
    // The step is driven by hand without starting the test, so its run action has to come before
    // the first notify.
    ASSERT_TRUE(step->doRunAction(status));
    for (const Case& c : cases) {
        m_log.lines.clear();
        step->handleNotify(c.status, c.io);
        const std::wstring line =
            L"KvIfStep::handleNotify(" + std::to_wstring(c.status) + L", " + std::to_wstring(c.io) + L")\n";
        EXPECT_EQ(logCount(line), c.logs ? 1u : 0u) << c.status << ", " << c.io;
        // The total count shows that a notify adds no other line, so the decision is not logged
        // again here.
        EXPECT_EQ(m_log.lines.size(), c.logs ? 1u : 0u) << c.status << ", " << c.io;
    }
}

TEST_F(IfElseTest, NestedBodiesFollowTheirIndentation) {
    // The steps are outer If 2, inner If 3, then plain steps 4, 5 and 6 at indents 2, 1 and 0,
    // with data 7 and post-test 8. A false inner If skips 4 alone; a false outer If skips 4 and 5
    // and never reaches the inner condition.
    struct Case {
        const char* name;
        const wchar_t* outer;
        const wchar_t* inner;
        Trace order;
    } cases[] = {
        {"true around false", L"ListTrue", L"ListFalse", {L"1", L"5", L"6", L"7", L"8"}},
        {"true around true", L"ListTrue", L"ListTrue", {L"1", L"4", L"5", L"6", L"7", L"8"}},
        {"false around true", L"ListFalse", L"ListTrue", {L"1", L"6", L"7", L"8"}},
    };
    for (const Case& c : cases) {
        newTest();
        opening();
        real(L"KvIfStep", {{L"CoefCondition", c.outer}});
        real(L"KvIfStep", {{L"CoefCondition", c.inner}}, 1);
        plain(2);
        plain(1);
        plain(0);
        closing();
        m_test->startTest();
        ASSERT_TRUE(runToEnd()) << c.name;
        EXPECT_EQ(m_trace, c.order) << c.name;
    }
}

TEST_F(IfElseTest, AnElseWithoutAnIfRunsItsBody) {
    opening();
    plain();
    const KvTestStepPtr elseStep = real(L"KvElseStep");
    plain(1);
    closing();
    m_test->startTest();
    ASSERT_TRUE(runToEnd());
    // The Else is step 3 and its body step 4; with no If before it, nothing tells it to skip the
    // body.
    EXPECT_EQ(m_trace, (Trace{L"1", L"2", L"4", L"5", L"6"}));
    EXPECT_EQ(elseStep->indentsNextStep(), KvTestStep::kBlockHead);
}

TEST_F(IfElseTest, EndTestSkipsToTheEndOrFailsTheStep) {
    // The End Test step is number 2. With "No" it jumps over step 3 but the data and post-test
    // steps still run; with "Yes" the step fails and no later step is traced.
    struct Case {
        const wchar_t* value;
        Trace order;
        bool error;
    } cases[] = {
        {L"No", {L"1", L"4", L"5"}, false},
        {L"Yes", {L"1"}, true},
    };
    for (const Case& c : cases) {
        newTest();
        opening();
        const KvTestStepPtr end = real(L"KvEndTestStep", {{L"CoefEndWithError", c.value}});
        plain();
        closing();
        m_test->startTest();
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(m_trace, c.order);
        EXPECT_EQ(m_test->runs().back()->error(), c.error);
        EXPECT_EQ(end->m_failed, c.error);
        if (c.error) {
            EXPECT_NE(end->m_errorText.find(L"End Test Step"), std::wstring::npos) << end->m_errorText;
        }
    }
}

TEST_F(IfElseTest, ClearRunsEmptiesTheRunListAndGoesOn) {
    // Covers both an empty run list and one that already holds runs before the start.
    for (std::size_t before : {0u, 2u}) {
        newTest();
        for (std::size_t i = 0; i < before; ++i)
            m_test->runs().push_back(MakeCounted<KvRun>());
        opening();
        const KvTestStepPtr clear = real(L"KvClearRunsStep");
        plain();
        closing();
        m_test->startTest();
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(m_trace, (Trace{L"1", L"3", L"4", L"5"}));
        EXPECT_EQ(m_test->runs().size(), 1u) << "only the run of this start is left";
        EXPECT_EQ(clear->indentsNextStep(), KvTestStep::kBlockHead);
    }
}

} // namespace
