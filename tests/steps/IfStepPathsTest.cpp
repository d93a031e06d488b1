/*
 * Runs each script twice, once with LiteralIfStep and once with the KvIfStep made by type, and
 * requires that both leave the same outcome. The two runs build equal tests that differ in that
 * one step, so a difference in trace, variables, run results or log comes from how the step
 * decides. While the If step waits, a callback feeds it samples at each tick. Lines about the
 * decision are counted apart, because the two paths may log them a different number of times.
 */
#include "FlowStepsSupport.h"
#include "KvCalcDiscoveredCoefficient.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What a test run leaves behind that the If step's two paths must agree on.
struct Outcome {
    std::vector<std::wstring> trace;
    std::vector<bool> decisions;
    std::vector<std::wstring> names;
    std::vector<double> values;
    std::vector<std::size_t> runResults;
    // Without the decision's own lines, which the literal path writes at every notify.
    std::vector<std::wstring> log;
    // Kept out of operator==, since the literal path may log its decision more often; the tests
    // compare it on its own.
    std::size_t decisionLines = 0;
    // Doubles are compared exactly, because both runs have to do the same arithmetic on the same
    // inputs.
    bool operator==(const Outcome& other) const {
        return trace == other.trace && decisions == other.decisions && names == other.names &&
               values == other.values && runResults == other.runResults && log == other.log;
    }
};

// A script: the formula, the variables, the pending and collected samples offered at each tick while the
// If step waits, and whether the If step sits in a cycle of three behind a counting calculation.
struct Script {
    // Scripts are filled by position, so a field added in the middle would shift the values of
    // those that give later ones.
    const char* name;
    // The list does not own its strings; a copy of a Script must not outlive the one it was made
    // from.
    std::initializer_list<std::wstring> formula;
    bool unsolvable = false;
    double x = 0;
    std::int32_t pending = 0;
    std::int32_t collected = 0;
    bool inCycle = false;
    // An input-line condition in place of the formula: the line and its active state.
    const wchar_t* line = nullptr;
    const wchar_t* state = nullptr;
};

class IfStepPathsTest : public FlowStepTest {
protected:
    Outcome run(const Script& script, bool literal) {
        newTest();
        m_log.lines.clear();
        m_test->setVariableValue(L"X", script.x);
        // R is 2, so "R + X" gives 0 and false for X = -2, but 0.5 and true for X = -1.5.
        m_test->setVariableValue(L"R", 2.0);
        opening();
        // The counter becomes step 2 and moves the If step to 3, its body to 4 and the Else body
        // to 6.
        if (script.inCycle) {
            const KvTestStepPtr counter = real(L"KvCalcStep", {{L"CoefVariableName", L"$C"}});
            setFormula(counter, FormulaOf({L"$C", L"+", L"1"}));
        }
        const KvTestStepPtr step = add(literal ? KvTestStepPtr(new LiteralIfStep) : MakeByType(L"KvIfStep"));
        if (script.line) {
            step->findCoefficient(ZendalDataGuid(L"CoefCondition"))->setValueText(L"ListIOLine");
            step->findCoefficient(ZendalDataGuid(L"CoefIO"))->setValueText(script.line);
            step->findCoefficient(ZendalDataGuid(L"CoefIOState"))->setValueText(script.state);
        } else {
            setFormula(step, script.unsolvable ? Unsolvable() : SmartCountedPtr<QuorbitFormula>(FormulaOf(script.formula)));
        }
        plain(1);
        real(L"KvElseStep");
        plain(1);
        // The cycle goes back to step 2, the counter, so $C has grown by one before each new
        // decision.
        if (script.inCycle)
            real(L"KvCycleForNumberStep", {{L"CoefStartingStep", L"2"}, {L"CoefNumberOfCycles", L"3"}});
        closing();
        // The data step sits just before the post-test step. The cast is unchecked and relies on
        // closing() having added a TraceStep there.
        auto& data = static_cast<TraceStep&>(*m_test->steps()[m_test->steps().size() - 2]);
        // The first of the thirty results has the same name as the variable R, which the formulas
        // read.
        for (int i = 0; i < 30; ++i)
            data.results.push_back(MakeCounted<KvCalcDiscoveredCoefficient>(i == 0 ? L"R" : L"R" + std::to_wstring(i)));
        m_test->startTest();
        Outcome outcome;
        const auto& condition = dynamic_cast<const IfStepCondition&>(*step);
        EXPECT_TRUE(runToEnd([&] {
            // Samples are offered only between the step's start and its decision, so other steps
            // get none from here.
            if (!step->m_started || step->m_done)
                return;
            for (std::int32_t i = 0; i < script.pending; ++i)
                m_test->currentRun()->pendingSamples().push_back(Sample(step->stepNumber(), 1, i));
            for (std::int32_t i = 0; i < script.collected; ++i)
                m_test->currentRun()->samples().push_back(Sample(step->stepNumber(), 1, i));
        })) << script.name;
        outcome.trace = m_trace;
        // Read once after the run, so in a cycle it holds the last pass; earlier passes show in
        // the trace. The cast throws if the step does not implement IfStepCondition.
        outcome.decisions.push_back(condition.conditionResult());
        outcome.names = m_test->variableNameList();
        outcome.values = m_test->variableValues();
        for (const KvRunPtr& run : m_test->runs())
            outcome.runResults.push_back(run->coefficients().size());
        for (const std::wstring& line : m_log.lines) {
            // The decision's own line comes once per solution.
            if (line.rfind(L"If step is ", 0) == 0 || line.rfind(L"ERROR: If step formula", 0) == 0)
                ++outcome.decisionLines;
            else
                outcome.log.push_back(line);
        }
        return outcome;
    }
};

TEST_F(IfStepPathsTest, OneSolutionAtTheRunActionDecidesAsEveryNotifyDid) {
    // The input-line scripts offer at least one pending sample, because such a condition waits
    // until a sample comes.
    const Script scripts[] = {
        {"a variable, no sample", {L"X"}, false, 1.0},
        {"a result and a variable", {L"R", L"+", L"X"}, false, -2.0},
        {"a result and a variable, true", {L"R", L"+", L"X"}, false, -1.5},
        {"pending samples", {L"R", L"+", L"X"}, false, 1.0, 5},
        {"collected and pending samples", {L"X"}, false, 0.0, 3, 4},
        {"unsolvable", {}, true, 1.0, 2, 2},
        {"decided again in every cycle", {L"$C", L"<", L"2"}, false, 0.0, 1, 1, true},
        {"an input line active high", {}, false, 0.0, 3, 0, false, L"InputLine4", L"OutputActiveHigh"},
        {"an input line active low", {}, false, 0.0, 3, 0, false, L"InputLine4", L"OutputActiveLow"},
        {"an input line in every cycle", {}, false, 0.0, 2, 0, true, L"InputLine3", L"OutputActiveHigh"},
    };
    for (const Script& script : scripts) {
        const Outcome literal = run(script, true);
        const Outcome once = run(script, false);
        EXPECT_TRUE(once == literal) << script.name;
        EXPECT_EQ(once.trace, literal.trace) << script.name;
        EXPECT_EQ(once.decisions, literal.decisions) << script.name;
        EXPECT_GE(literal.decisionLines, once.decisionLines) << script.name;
        // The literal run's test has been replaced by now, so these checks look at the second run.
        ASSERT_FALSE(m_test->runs().empty()) << script.name;
        EXPECT_FALSE(m_test->runs().back()->error()) << script.name;
    }
}

TEST_F(IfStepPathsTest, TheDecisionIsLoggedOncePerPass) {
    const Outcome once = run({"pending samples", {L"X"}, false, 1.0, 5, 2}, false);
    EXPECT_EQ(once.decisionLines, 1u);
    EXPECT_EQ(once.trace, (std::vector<std::wstring>{L"1", L"3", L"6", L"7"}));
    // $C is 1, 2 and 3 in the three passes, so "$C < 2" is true once: body 4, then Else body 6
    // twice, with one decision line for each pass.
    const Outcome cycled = run({"in a cycle", {L"$C", L"<", L"2"}, false, 0.0, 0, 0, true}, false);
    EXPECT_EQ(cycled.decisionLines, 3u);
    EXPECT_EQ(cycled.trace, (std::vector<std::wstring>{L"1", L"4", L"6", L"6", L"8", L"9"}));
}

} // namespace
