/*
 * Tests how variables are looked up and put into text, and how ask fields and calculation steps
 * are found. Most cases work on the local m_test; where CurrentTestQueries is involved, its runs
 * or steps are copied to gKvTestPtr. Ask answers live outside the test object and are cleared
 * after each case. Names are matched differently by path: direct lookup respects case, while
 * substitution finds a test variable without regard to it.
 */
#include "CurrentTestQueries.h"
#include "FakeQuerySteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class KvTestVariablesTest : public EngineSeamTest {
protected:
    void TearDown() override {
        // Answers set by one case would otherwise fill in brackets in the next.
        ClearAskAnswers();
        EngineSeamTest::TearDown();
    }
    // Appends a run with the given error state, so the latest call decides what the last run looks
    // like.
    void endRunWithError(bool error) {
        const KvRunPtr run = makeRun();
        run->setError(error, L"", L"", L"", __FILE__, __LINE__);
        m_test.runs().push_back(run);
    }

    KvTest m_test;
};

TEST_F(KvTestVariablesTest, LookupsByTrimmedExactName) {
    m_test.setVariableValue(L"Width", 12.5);
    m_test.setVariableValue(L"Label", 0.0);
    // Setting a text turns the variable into a text one: the 0.0 set before can no longer be read
    // as a number.
    m_test.setVariableText(L"Label", L"abc");
    struct Case {
        const wchar_t* name;
        std::optional<double> value;
        std::optional<std::wstring> text;
    };
    // Blanks, tabs and line ends are trimmed at both ends, but inner blanks and case count.
    // LastRunError is unknown here, as there is no run yet.
    const std::vector<Case> cases{
        {L" \tWidth\r\n", 12.5, std::nullopt},
        {L"Width", 12.5, std::nullopt},
        {L"Width\t", 12.5, std::nullopt},
        {L"Wid th", std::nullopt, std::nullopt},
        {L" \r\n", std::nullopt, std::nullopt},
        {L"", std::nullopt, std::nullopt},
        {L"width", std::nullopt, std::nullopt},
        {L"Label", std::nullopt, L"abc"},
        {L"LastRunError", std::nullopt, std::nullopt},
        {L" Label ", std::nullopt, L"abc"},
        {L"Missing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starting values that no variable has, so an output written in spite of a false result
        // would be noticed.
        double value = -7.0;
        EXPECT_EQ(m_test.getVariableValue(c.name, value), c.value.has_value()) << Vantrel::Text::ToUtf8(c.name);
        EXPECT_EQ(value, c.value.value_or(-7.0)) << "unchanged on false";
        std::wstring text = L"kept";
        EXPECT_EQ(m_test.getVariableText(c.name, text), c.text.has_value()) << Vantrel::Text::ToUtf8(c.name);
        EXPECT_EQ(text, c.text.value_or(L"kept"));
    }
}

TEST_F(KvTestVariablesTest, LastRunErrorIsKnownOnlyAfterARunInError) {
    double value = 0.0;
    std::wstring text;
    endRunWithError(false);
    EXPECT_FALSE(m_test.getVariableValue(L"LastRunError", value));
    EXPECT_FALSE(m_test.getVariableText(L"LastRunError", text));
    // The error run is now the last one, which makes the name known, with 1.0 as number and "1" as
    // text.
    endRunWithError(true);
    ASSERT_TRUE(m_test.getVariableValue(L" LastRunError ", value));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(m_test.getVariableText(L"LastRunError", text));
    EXPECT_EQ(text, L"1");

    // The formulas ask through the seam; a test variable of the name hides the built-in one.
    gKvTestPtr = KvTestPtr(new KvTest);
    // The queries read the global test, so it is given the same runs, the error run included.
    gKvTestPtr->runs() = m_test.runs();
    CurrentTestQueries queries;
    value = 0.0;
    EXPECT_TRUE(queries.getVariableValue(L"LastRunError", value));
    EXPECT_EQ(value, 1.0);
    // The built-in answer would still be 1.0; getting 0.0 proves that the test's own variable is
    // asked first.
    gKvTestPtr->setVariableValue(L"LastRunError", 0.0);
    EXPECT_TRUE(queries.getVariableValue(L"LastRunError", value));
    EXPECT_EQ(value, 0.0);
}

TEST_F(KvTestVariablesTest, SubstitutionOfBracketedNames) {
    SetAskAnswer(L"Operator", L"Kim");
    SetAskAnswer(L"Thickness", L"2.500000");
    SetAskAnswer(L"Count", L"100");
    // The answer contains its own bracketed name, which checks that inserted text is not searched
    // again.
    SetAskAnswer(L"Loop", L"see [Loop]");
    struct Case {
        const wchar_t* text;
        const wchar_t* result;
    };
    const std::vector<Case> cases{
        {L"Area is [Width] by [Width]", L"Area is 2 by ???"},
        {L"[width] wide", L"2 wide"},
        {L"[Ratio] and [Name]", L"2.5 and Blue"},
        {L"By [Operator], [Thickness] mm, [Count] pieces", L"By Kim, 2.5 mm, 100 pieces"},
        {L"[operator]", L"???"},
        {L"open [bracket", L"open [bracket"},
        {L"empty [] pair", L"empty  pair"},
        {L"ends with [", L"ends with ["},
        {L"[Loop]!", L"see [Loop]!"},
        {L"[Unknown] [] [Width]", L"???  2"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        // Substitution can change the variables, so each case starts from a new test.
        KvTest test;
        test.setVariableValue(L"Width", 2.0);
        test.setVariableValue(L"Ratio", 2.5);
        test.setVariableText(L"Name", L"Blue");
        EXPECT_EQ(test.substituteVariables(c.text), c.result) << Vantrel::Text::ToUtf8(c.text);
    }
}

TEST_F(KvTestVariablesTest, UnknownDollarNameBecomesAVariableOfZero) {
    // Substitution has a side effect here: the unknown name is created as a variable with the
    // value 0, which the lookup below then finds.
    EXPECT_EQ(m_test.substituteVariables(L"[$Count]"), L"0");
    double value = -1.0;
    ASSERT_TRUE(m_test.getVariableValue(L"$Count", value));
    EXPECT_EQ(value, 0.0);

    m_test.setVariableValue(L"$Count", 4.0);
    // Unlike a plain name, a dollar name is filled in at each mention. The list still holds one
    // variable, so nothing was created twice.
    EXPECT_EQ(m_test.substituteVariables(L"[$Count] of [$Count]"), L"4 of 4");
    EXPECT_EQ(m_test.variableNameList().size(), 1u);
}

TEST_F(KvTestVariablesTest, AskFieldsAndCalculationSteps) {
    const SmartCountedPtr<FakeQueryStep> second = MakeStep(L"Calc");
    // Calculation steps sit at indexes 2 and 5, so calcStepAt(0) and calcStepAt(1) count among
    // these alone and position 2 is empty. One Tell step has a field name and must still not count
    // as an ask step.
    m_test.steps() = {MakeStep(L"PreTest"), MakeStep(L"Ask", {{L"CoefFieldName", L"Batch"}}), MakeStep(L"Calc"),
                      MakeStep(L"Tell", {{L"CoefFieldName", L"Other"}}), MakeStep(L"Tell"), second, MakeStep(L"PostTest")};
    EXPECT_TRUE(m_test.isAskFieldName(L"Batch"));
    EXPECT_FALSE(m_test.isAskFieldName(L"batch"));
    EXPECT_FALSE(m_test.isAskFieldName(L"Other")) << "not an ask step";
    EXPECT_EQ(m_test.calcStepAt(1).get(), second.get());
    EXPECT_EQ(m_test.calcStepAt(0), m_test.steps()[2]);
    EXPECT_FALSE(m_test.calcStepAt(2));

    gKvTestPtr = KvTestPtr(new KvTest);
    gKvTestPtr->steps() = m_test.steps();
    CurrentTestQueries queries;
    EXPECT_TRUE(queries.hasAskFieldName(L"Batch"));
    SetAskAnswer(L"Batch", L"B7");
    // A second answer under the same name replaces the first: the index stays 0 and the text
    // becomes B8.
    SetAskAnswer(L"Batch", L"B8");
    EXPECT_EQ(queries.askAnswerIndex(L"Batch"), 0);
    EXPECT_EQ(queries.askAnswerText(L"Batch"), L"B8");
    EXPECT_EQ(queries.askAnswerIndex(L"Width"), -1);
}

} // namespace
