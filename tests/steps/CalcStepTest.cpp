/*
 * Runs calculation steps and checks what they leave behind: a variable, a log line, a failure text
 * or the mass scale. Most tests build a lone step with calc() and run it by hand through
 * runOnce(); the division by zero goes through the whole engine instead. The last tests cover
 * editing, where removing a step or renaming its variable must reach other steps of the test.
 */
#include "FlowStepsSupport.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCalcStep.h"
#include "KvDataStep.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

namespace {

// Sends a mass of 1 through showMass and reads it back, so the result is the scale factor now in
// force.
float ShownMass() {
    StreamMessage sample;
    sample.m_e2 = 1.0f;
    HardwareManager::instance().showMass(sample);
    return sample.m_e2;
}

class CalcStepTest : public FlowStepTest {
protected:
    // Makes the step and keeps it in m_calc, where runOnce() finds it. The step is not added to
    // the test's step list. A null formula leaves the step's formula as it was made. The returned
    // reference is meant for use until the next call, which replaces m_calc.
    KvCalcStep& calc(const wchar_t* name, const SmartCountedPtr<QuorbitFormula>& formula) {
        m_calc = makeStep(L"KvCalcStep", {{L"CoefVariableName", name}});
        if (formula)
            setFormula(m_calc, formula);
        return static_cast<KvCalcStep&>(*m_calc);
    }
    // One run action from idle; the commands it sent.
    std::vector<std::wstring> runOnce() {
        // A step that is done must be reset before it can calculate again, which lets a test call
        // runOnce() repeatedly.
        m_calc->reset();
        m_commands.clearSent();
        EXPECT_FALSE(m_calc->doRunAction(m_status));
        EXPECT_TRUE(m_calc->m_done);
        // An untouched status means that the step asked for no jump, loop or end of cycle.
        EXPECT_EQ(m_status, KvRunStatus());
        return takeSent();
    }
    double variable(const wchar_t* name) const {
        double value = -1;
        EXPECT_TRUE(m_test->getVariableValue(name, value)) << Vantrel::Text::ToUtf8(name);
        return value;
    }

    KvTestStepPtr m_calc;
};

TEST_F(CalcStepTest, ASolvedFormulaBecomesTheVariableAndIsLogged) {
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    auto formula = MakeCounted<QuorbitFormula>();
    ASSERT_TRUE(formula->setText(L"2.5", error, nullptr));
    KvCalcStep& step = calc(L"x", formula);
    EXPECT_TRUE(runOnce().empty()) << "the step sends no commands";
    EXPECT_EQ(variable(L"x"), 2.5);
    EXPECT_EQ(step.lastValue(), 2.5);
    EXPECT_TRUE(logged(L"Calc: x solved = 2.5\n"));
    EXPECT_FALSE(step.m_failed);
    EXPECT_TRUE(m_test->currentRun()->coefficients().empty()) << "the run's results are emptied again";
}

// The calculation is step 2 and writes no trace, so the trace goes from 1 to 3. The variable holds
// 7 beforehand, which shows that the 0 is really stored and not just a missing value.
TEST_F(CalcStepTest, ADivisionByZeroStoresZeroAndTheRunGoesOn) {
    opening();
    const KvTestStepPtr step = real(L"KvCalcStep", {{L"CoefVariableName", L"Ratio"}});
    setFormula(step, FormulaText(L"1/0"));
    plain();
    closing();
    m_test->setVariableValue(L"Ratio", 7.0);
    m_test->startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(variable(L"Ratio"), 0.0);
    EXPECT_TRUE(logged(L"Calc: Ratio solved = 0\n"));
    EXPECT_EQ(m_trace, (Trace{L"1", L"3", L"4", L"5"}));
    EXPECT_FALSE(step->m_failed);
    EXPECT_FALSE(m_test->runs().back()->error());
}

// The name does not exist before the first run, so that run gives 0 + 1 = 1 and the second 1 + 1 =
// 2.
TEST_F(CalcStepTest, ADollarNameStartsFromZero) {
    calc(L"$a", FormulaOf({L"$a", L"+", L"1"}));
    runOnce();
    EXPECT_EQ(variable(L"$a"), 1.0);
    runOnce();
    EXPECT_EQ(variable(L"$a"), 2.0) << "an existing one keeps its value";
}

// With no tokens to solve, the step looks for a text under its variable name: Batch has a variable
// text, Colour only an answer field, and Zed neither, so only Zed fails and gets no text variable.
TEST_F(CalcStepTest, AnEmptyFormulaCopiesATextOrAnAnswerElseFails) {
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        const wchar_t* answer;
        const wchar_t* copied;
    } cases[] = {
        {L"Batch", L"L-7", nullptr, L"L-7"},
        {L"Colour", nullptr, L"blue", L"blue"},
        {L"Zed", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        if (c.text)
            m_test->setVariableText(c.name, c.text);
        if (c.answer)
            AnswerFields::addField(c.name, c.answer);
        KvCalcStep& step = calc(c.name, MakeCounted<QuorbitFormula>());
        runOnce();
        std::wstring text;
        EXPECT_EQ(m_test->getVariableText(c.name, text), c.copied != nullptr) << Vantrel::Text::ToUtf8(c.name);
        if (c.copied) {
            EXPECT_EQ(text, c.copied);
            EXPECT_FALSE(step.m_failed);
        } else {
            EXPECT_TRUE(step.m_failed);
            EXPECT_NE(step.m_errorText.find(L"Calc: 'Zed'"), std::wstring::npos) << Vantrel::Text::ToUtf8(step.m_errorText);
        }
    }
}

// The name is matched with its case: MassPreS sets the scale to 3, while masspres with 5 is an
// ordinary variable and leaves the scale at 3.
TEST_F(CalcStepTest, MassPreSSetsTheMassScaleEachTime) {
    m_test->setVariableValue(L"MassPreS", 1.0);
    m_test->setVariableValue(L"masspres", 1.0);
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        float shown;
    } cases[] = {{L"MassPreS", L"3", 3.0f}, {L"masspres", L"5", 3.0f}};
    for (const Case& c : cases) {
        SmartCountedPtr<QuorbitFormulaSolveError> error;
        auto formula = MakeCounted<QuorbitFormula>();
        ASSERT_TRUE(formula->setText(c.value, error, nullptr));
        calc(c.name, formula);
        runOnce();
        EXPECT_FLOAT_EQ(ShownMass(), c.shown) << Vantrel::Text::ToUtf8(c.name);
    }
}

TEST_F(CalcStepTest, RemovingTheStepRemovesItsResultsFromTheDataStep) {
    const auto data = MakeCounted<KvDataStep>();
    m_test->steps().push_back(data);
    // A reference to the data step's own list, so the removal below shows in it.
    std::vector<KvCoefficientPtr>& results = *data->dataCoefficients();
    for (const wchar_t* label : {L"x", L"y", L"x"})
        results.push_back(MakeCounted<KvCalcDiscoveredCoefficient>(label));
    const KvCoefficientPtr other = ValueCoefficient(L"CoefFake", L"1");
    other->setLabel(L"x");
    results.push_back(other);
    // Both calculation results labelled x go, while y stays for its label and the last one for its
    // type, though it is labelled x too.
    calc(L"x", {}).beforeRemove();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]->label(), L"y");
    EXPECT_EQ(results[1], other) << "only calculation results go";
}

// The first rename names y, which is not the label, and must change nothing; the second matches x
// and gives z.
TEST_F(CalcStepTest, ARenameReachesTheNameByItsLabel) {
    KvCalcStep& step = calc(L"x", {});
    const KvCoefficientPtr name = step.findCoefficient(ZendalDataGuid(L"CoefVariableName"));
    name->setLabel(L"x");
    step.renameReference(L"y", L"z");
    EXPECT_EQ(name->label(), L"x");
    step.renameReference(L"x", L"z");
    EXPECT_EQ(name->label(), L"z");
}

// Only the pulling step is in the test's step list. Its target distance refers to the variable by
// the text x, so a new name typed into the calculation step has to replace that text as well.
TEST_F(CalcStepTest, RenamingTheVariableRenamesItThroughoutTheTest) {
    KvCalcStep& step = calc(L"x", {});
    const KvTestStepPtr target = real(L"KvPullToDistanceStep", {{L"CoefTargetDistance", L"x"}});
    step.applyValueText(step.findCoefficient(ZendalDataGuid(L"CoefVariableName")), L"width");
    EXPECT_EQ(target->findCoefficient(ZendalDataGuid(L"CoefTargetDistance"))->valueHolder()->toWideString(), L"width");
}

} // namespace
