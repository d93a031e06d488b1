/*
 * Checks how the text of a coefficient becomes a number: as a literal, a result of the current
 * run, a variable or an answer field. EvaluateCoefficientValue is the widest way and accepts a
 * leading minus, but a name empties the run's results. The plain lookups take the text whole and
 * leave the results alone, and CurrentTestQueries wraps them for coefficients with its own kind of
 * exception. The last test evaluates a name while results are being computed, where neither a
 * second computation nor an emptying may happen.
 */
#include "AnswerFields.h"
#include "CurrentTestQueries.h"
#include "EvaluateCoefficientValue.h"
#include "FormulaText.h"
#include "MotionStepsSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

class CoefficientValuesTest : public MotionStepTest {
protected:
    // Both variables are 20, so a test can tell a variable's value from that of a result with the
    // same label.
    void SetUp() override {
        MotionStepTest::SetUp();
        m_test->setVariableValue(L"Width", 20.0);
        m_test->setVariableValue(L"Depth", 20.0);
        InstallCoefficientValueLookup();
    }
    void TearDown() override {
        // The lookup is installed globally and would otherwise stay in place for later tests.
        CurrentTestQueries::installValueLookup(nullptr);
        MotionStepTest::TearDown();
    }
    // A result of the current run with a label and a value text.
    void addResult(const std::wstring& label, const std::wstring& value) {
        // Appends without looking for an equal label, so the order of calls decides which of two
        // equal labels is the later.
        const KvCoefficientPtr result = ValueCoefficient(L"CoefFake", value);
        result->setLabel(label);
        m_test->currentRun()->coefficients().push_back(result);
    }
    std::vector<KvCoefficientPtr>& results() { return m_test->currentRun()->coefficients(); }
};

TEST_F(CoefficientValuesTest, EvaluatesNumbersAndNames) {
    struct Case {
        const wchar_t* text;
        // None: the evaluation fails.
        std::optional<double> value;
    };
    // Width gives 7 from the result and not 20 from the variable, while Depth has no result and
    // falls back to its variable. A comma works as the decimal sign, empty text is 0, a minus
    // alone fails, and width fails because case counts.
    const std::vector<Case> cases{
        {L"12,5", 12.5},           {L"", 0.0},        {L"1000000000000.0", 1e12}, {L"-Width", -7.0},  {L"-Depth", -20.0},
        {L"Width", 7.0},           {L"Twice", 2.0},   {L"-", std::nullopt},       {L"Nowhere", std::nullopt},
        {L"width", std::nullopt},  {L"Answer", 3.5},  {L"-Answer", -3.5},
    };
    SetAskAnswer(L"Answer", L"3,5");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text)));
        // A label that is also a variable answers the result; of two equal labels the later.
        addResult(L"Width", L"7");
        addResult(L"Twice", L"1");
        addResult(L"Twice", L"2");
        if (c.value) {
            EXPECT_DOUBLE_EQ(EvaluateCoefficientValue(c.text), *c.value);
        } else {
            EXPECT_THROW(EvaluateCoefficientValue(c.text), const char*);
        }
        // A number leaves the results; a name, found or not, empties them.
        EXPECT_EQ(results().empty(), IsFormulaText(c.text));
        // Number cases leave the three results in place, and they would pile up in the next round.
        results().clear();
    }
}

// The check and the lookup differ on purpose-built names: Peak exists only as a result, so the
// check accepts it while the lookup throws.
TEST_F(CoefficientValuesTest, LookupsTakeTheWholeText) {
    addResult(L"Peak", L"9");
    EXPECT_DOUBLE_EQ(lookupFormulaValueAsDouble(L"Width"), 20.0);
    EXPECT_THROW(lookupFormulaValueAsDouble(L"-Width"), const char*);
    EXPECT_THROW(lookupFormulaValueAsDouble(L"Peak"), const char*) << "no run results";
    struct Case {
        const wchar_t* text;
        bool found;
    };
    for (const Case& c : std::vector<Case>{{L"Peak", true}, {L"Width", true}, {L"3", true}, {L"Nowhere", false},
                                           {L"-Width", false}}) {
        EXPECT_EQ(canLookupFormulaValue(c.text), c.found);
    }
    EXPECT_EQ(results().size(), 1u) << "the check empties nothing";
    // Only the global pointer is cleared; m_test still holds the test. A name now makes the check
    // throw, but a number needs no test.
    gKvTestPtr.reset();
    EXPECT_THROW(canLookupFormulaValue(L"Peak"), BaseException);
    EXPECT_TRUE(canLookupFormulaValue(L"2"));
}

// An unknown name reaches the caller as a BaseException here, where the plain lookup throws a
// const char*. Without a current test the question about a name is answered with false instead of
// an exception.
TEST_F(CoefficientValuesTest, CoefficientsSeeTheNamesAsBaseExceptions) {
    CurrentTestQueries queries;
    EXPECT_TRUE(queries.isEvaluableText(L"Width"));
    EXPECT_FALSE(queries.isEvaluableText(L"Nowhere"));
    EXPECT_DOUBLE_EQ(queries.lookupFormulaValueAsDouble(L"Width"), 20.0);
    EXPECT_THROW(queries.lookupFormulaValueAsDouble(L"Nowhere"), BaseException);
    gKvTestPtr.reset();
    EXPECT_FALSE(queries.isEvaluableText(L"Width"));
    EXPECT_TRUE(queries.isEvaluableText(L"2"));
}

TEST_F(CoefficientValuesTest, AnswerFieldsMatchExactlyAndOutliveTheTest) {
    AnswerFields::addField(L"U", L"4");
    AnswerFields::addField(L"U", L"5");
    EXPECT_EQ(AnswerFields::indexOf(L"u"), -1);
    EXPECT_EQ(AnswerFields::valueOf(L"u"), L"");
    EXPECT_FALSE(AnswerFields::contains(L"u"));
    EXPECT_EQ(AnswerFields::valueOf(L"U"), L"4") << "the first field of a name answers";
    // Changes the first of the two fields named U, the one that answers, from 4 to 6.
    AnswerFields::setFieldValue(L"U", L"6");
    // Another test is loaded and run: the field is still there with its last answer.
    m_test = MakeCounted<KvTest>();
    m_test->setCurrentRun(MakeCounted<KvRun>());
    gKvTestPtr = m_test;
    m_test->startTest();
    EXPECT_EQ(AnswerFields::indexOf(L"U"), 0);
    EXPECT_DOUBLE_EQ(EvaluateCoefficientValue(L"U"), 6.0);
}

// A data step result that names an earlier result while the run's results are computed.
class NamingResult : public FakeRecordCoefficient {
public:
    NamingResult() : FakeRecordCoefficient(L"KvNamingResult", L"CoefNaming", false, false) { setLabel(L"Naming"); }
    KvCoefficient* clone() const override { return new NamingResult; }
    // Called while the results are computed, so this evaluation is nested in the one that started
    // the computation.
    void computeWithoutSamples(const ZendalDataGuid&) override {
        ++calls;
        seen = EvaluateCoefficientValue(L"-Earlier");
    }
    // Static, so the count and the value can be read without knowing which instance was computed,
    // the one in the list or a clone.
    static inline int calls = 0;
    static inline double seen = 0.0;
};

class ResultsStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    CoefficientList* dataCoefficients() override { return &list; }
    CoefficientList list{KvCoefficientPtr(new NamingResult)};
};

TEST_F(CoefficientValuesTest, NameInsideTheResultsComputationNeitherRecursesNorEmpties) {
    m_test->steps().push_back(KvTestStepPtr(new ResultsStep));
    addResult(L"Earlier", L"11");
    // Static members keep their values between tests and repeated runs.
    NamingResult::calls = 0;
    // Evaluating the name computes the results first, which calls NamingResult once. Its nested
    // evaluation must find Earlier and give -11 without starting another computation, and must
    // leave Earlier in place for the outer one to read 11.
    EXPECT_DOUBLE_EQ(EvaluateCoefficientValue(L"Earlier"), 11.0);
    EXPECT_EQ(NamingResult::calls, 1);
    EXPECT_DOUBLE_EQ(NamingResult::seen, -11.0);
    EXPECT_TRUE(results().empty()) << "the outer evaluation empties as it always does";

    // The engine's own computation keeps every result.
    addResult(L"Earlier", L"11");
    m_test->computeRunResults(KvRunPtr(), true);
    EXPECT_EQ(NamingResult::calls, 2);
    EXPECT_DOUBLE_EQ(NamingResult::seen, -11.0);
    EXPECT_FALSE(results().empty());
    // The mark that a computation is under way must be gone afterwards, or later evaluations would
    // be taken for nested ones.
    EXPECT_FALSE(RunResultsBeingComputed());
}

} // namespace
