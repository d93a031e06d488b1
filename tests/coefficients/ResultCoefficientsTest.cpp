/*
 * Checks the results reported for a run: their initial state, the values they compute, the limits
 * on a cycle count and the ask step an answer belongs to. Results are mostly created by class name
 * through the factory. A FakeTest is installed as the current test context, and the results take
 * template parameters, run values, variables and ask steps from it. Tests change its public fields
 * between calls to reach the fallback paths. Computing a result stores the outcome in its value
 * holder, where the checks read it as text.
 */
#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "CreateCoefficientByClassName.h"
#include "KvAnswerDiscoveredCoefficient.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvScope.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A current test with a second template step, one run, variables and ask steps.
class FakeTest : public CoefficientTestContext {
public:
    // Clearing present simulates having no current test while the other data stays in place, so a
    // result that ignored this answer would still find values.
    bool hasCurrentTest() const override { return present; }
    std::int32_t stepCount() const override { return steps; }
    std::optional<std::wstring> templateParameterText(const std::wstring& key) const override {
        return Find(templateParameters, key);
    }
    std::optional<std::wstring> runCoefficientText(const ZendalDataGuid& runId,
                                                   const std::wstring& key) const override {
        // Values are handed out for the run named run alone, so a result that passes on the wrong
        // run id gets nothing.
        return runId.text() == L"run" ? Find(runValues, key) : std::nullopt;
    }
    std::optional<double> variableValue(const std::wstring& name) const override {
        const auto found = numbers.find(name);
        return found == numbers.end() ? std::nullopt : std::optional<double>(found->second);
    }
    std::optional<std::wstring> variableText(const std::wstring& name) const override {
        return Find(texts, name);
    }
    // The index counts from 0 while scopes hold step numbers from 1, so the entries at 2 and 4
    // belong to steps 3 and 5.
    bool isAskStep(std::int32_t index) const override { return askSteps.contains(index); }
    std::optional<std::wstring> askStepFieldName(std::int32_t index) const override {
        const auto found = askSteps.find(index);
        return found == askSteps.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    }
    std::optional<std::vector<KvCoefficientPtr>> dataStepCoefficientList() const override { return dataStep; }

    bool present = true;
    std::int32_t steps = 6;
    std::map<std::wstring, std::wstring> templateParameters{{L"CoefSpeed", L"12.5"}, {L"CoefCount", L"7"}};
    std::map<std::wstring, std::wstring> runValues{{L"CoefDate", L"46000.5"}};
    std::map<std::wstring, double> numbers{{L"width", 4.25}};
    std::map<std::wstring, std::wstring> texts{{L"grade", L"A2"}};
    std::map<std::int32_t, std::wstring> askSteps{{2, L"Operator"}, {4, L"Lot"}};
    // No value means that there is no data step, which is not the same as a data step with an
    // empty list.
    std::optional<std::vector<KvCoefficientPtr>> dataStep;

private:
    static std::optional<std::wstring> Find(const std::map<std::wstring, std::wstring>& map,
                                            const std::wstring& key) {
        const auto found = map.find(key);
        return found == map.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    }
};

// The check is an EXPECT because the fatal ASSERT macros cannot be used in a function that returns
// a value.
KvCoefficientPtr Make(const wchar_t* className) {
    KvCoefficientPtr made = CreateCoefficientByClassName(className);
    EXPECT_TRUE(made) << className;
    return made;
}

// Makes one sample per entry and sets its step number, so repeating a number gives that step more
// samples.
CoefficientSampleList Samples(const std::vector<std::int32_t>& stepNumbers) {
    CoefficientSampleList samples;
    for (const std::int32_t sn : stepNumbers) {
        samples.push_back(MakeSample());
        samples.back()->m_sn = sn;
    }
    return samples;
}

// Joins the keys in scope order with single spaces, so one comparison covers the number of scopes,
// their names and their order. No scopes give an empty string.
std::wstring ScopeKeys(const KvCoefficient& coefficient) {
    std::wstring keys;
    for (std::int32_t i = 0; i < coefficient.scopeCount(); ++i)
        keys += (keys.empty() ? L"" : L" ") + coefficient.getScope(i)->key().text();
    return keys;
}

// The text must stay equal to the run id that FakeTest::runCoefficientText accepts.
const ZendalDataGuid kRun(L"run");

TEST(ResultCoefficientsTest, ConstructorsFollowTheirRows) {
    struct Case {
        const wchar_t* className;
        const wchar_t* valueText;
        std::int32_t textType;
        const wchar_t* scopes;
        const wchar_t* limitText; // null: no limits
        std::int32_t alignment;
    };
    // A null limitText means no limits at all, while an empty one means two limits with empty
    // text, as for the number of cycles. The unset text marks numbers not yet known, whereas a
    // count starts at 0.
    const Case cases[] = {
        {L"KvAnswerDiscoveredCoefficient", L"", 0, L"ForStepNo", nullptr, -1},
        {L"KvCommentDiscoveredCoefficient", L"", 0, L"", nullptr, -1},
        {L"KvCountDiscoveredCoefficient", L"0", 8, L"ForStepNo", nullptr, 1},
        {L"KvDurationDiscoveredCoefficient", kUnsetValueText, 3, L"ForStepNo", nullptr, 1},
        {L"KvFreeLengthDiscoveredCoefficient", kUnsetValueText, 2, L"ForStepNo", kUnsetValueText, 1},
        {L"KvInitialTensionDiscoveredCoefficient", kUnsetValueText, 21, L"FromStepNo ToStepNo", kUnsetValueText, 1},
        {L"KvNumberOfCyclesDiscoveredCoefficient", L"", 8, L"ForStepNo", L"", 1},
        {L"KvSolidLengthDiscoveredCoefficient", kUnsetValueText, 2, L"", kUnsetValueText, 1},
        {L"KvSpringConstantDiscoveredCoefficient", kUnsetValueText, 24, L"ForStepNo ToStepNo", kUnsetValueText, 1},
        {L"KvSpringRateDiscoveredCoefficient", kUnsetValueText, 24, L"FromStepNo ToStepNo", kUnsetValueText, 1},
        {L"KvTimeDiscoveredCoefficient", kUnsetValueText, 19, L"", nullptr, 0},
        {L"KvToleranceDiscoveredCoefficient", L"", 0, L"ForStepNo", nullptr, 0},
        {L"KvUserNameDiscovered", kUnsetValueText, 0, L"", nullptr, 0},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr result = Make(c.className);
        EXPECT_EQ(result->valueHolder()->toWideString(), c.valueText) << c.className;
        EXPECT_EQ(result->valueHolder()->textType(), c.textType) << c.className;
        EXPECT_EQ(ScopeKeys(*result), c.scopes) << c.className;
        // Limits come as a pair or not at all. Where they exist, the upper one must share the kind
        // of the value, and a nominal must be present too.
        EXPECT_EQ(result->toleranceCount(), c.limitText ? 2 : 0) << c.className;
        if (c.limitText) {
            EXPECT_EQ(result->getTolerance(0)->key().text(), L"LowLimit") << c.className;
            EXPECT_EQ(result->getTolerance(1)->toWideString(), c.limitText) << c.className;
            EXPECT_EQ(result->getTolerance(1)->textType(), c.textType) << c.className;
            EXPECT_TRUE(result->getNominal()) << c.className;
        }
        EXPECT_EQ(result->dataViewAlignment(), c.alignment) << c.className;
    }
    EXPECT_EQ(Make(L"KvUserNameDiscovered")->fullNameKeyText(), L"CoefUserFullName");

    // Fourteen results describe the run rather than a place on its curve; the separator is listed nowhere.
    std::wstring offGraph;
    // The expected list follows the order of the factory rows, so moving a row, or adding one that
    // cannot be shown on the graph, changes the string. Rows that create nothing are skipped.
    for (const CoefficientFactoryRow& row : CoefficientFactoryRows()) {
        const KvCoefficientPtr made = CreateCoefficientByClassName(row.className);
        if (made && !made->canShowOnGraph())
            offGraph += (offGraph.empty() ? L"" : L" ") + made->valueHolder()->key().text();
    }
    EXPECT_EQ(offGraph, L"CoefSpeedDiscovered CoefSpeedDiscovered1 CoefSpeedDiscovered2 CoefCountDiscovered "
                        L"CoefDurationDiscovered CoefTime CoefDate CoefSeparator CoefNumberOfCycles CoefAnswer "
                        L"CoefDateQ5 CoefTimeQ5 CoefUserName CoefRunResult");
    const KvCoefficientPtr separator = Make(L"KvSeparatorDiscoveredCoefficient");
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_FALSE(separator->isListedInDataView() || separator->isListedInResults() || separator->isSelectableEntry());
    const KvCoefficientPtr comment = Make(L"KvCommentDiscoveredCoefficient");
    EXPECT_EQ(comment->dataViewColumnWidth(), 300);
    // The comment counts as set even though the table above shows that it starts with empty text.
    EXPECT_TRUE(comment->isValueSet() && comment->isDataViewTextColumn() && comment->belongsToRunRecord());
    EXPECT_FALSE(comment->hasFormat() || comment->hasNumericValue());
    const KvCoefficientPtr calc = Make(L"KvCalcDiscoveredCoefficient");
    EXPECT_TRUE(calc->computesFromCurve() && calc->isLoadResult());
    // The scalar unit list belongs to a calc result without a label; one constructed with the
    // label width reports no list.
    EXPECT_EQ(calc->getFormatListId(), L"ListIdUnitsScalar");
    EXPECT_EQ(calc->getFormatDecimals(), 3);
    EXPECT_FALSE(Make(L"KvSolidLengthDiscoveredCoefficient")->isLoadResult());
    EXPECT_EQ(KvCalcDiscoveredCoefficient(L"width").label(), L"width");
    EXPECT_EQ(KvCalcDiscoveredCoefficient(L"width").getFormatListId(), L"");
}

TEST(ResultCoefficientsTest, ComputationsOfTheRunResults) {
    struct Case {
        const char* name;
        const wchar_t* className;
        std::function<void(FakeTest&, KvCoefficient&)> act;
        const wchar_t* expected;
    };
    // The step numbers are copied into the returned function, because it runs long after the
    // vector passed in here is gone.
    const auto compute = [](const std::vector<std::int32_t>& stepNumbers) {
        return [stepNumbers](FakeTest&, KvCoefficient& result) { result.computeResult(kRun, Samples(stepNumbers)); };
    };
    // The label is set before computing because it is the name under which the result looks up its
    // variable.
    const auto computeAt = [](const wchar_t* label) {
        return [label](FakeTest&, KvCoefficient& result) {
            result.setLabel(label);
            result.computeResult(kRun, {});
        };
    };
    // The cycle count is the highest number of samples in one step, with a minimum of 1. For 100,
    // 100, 100, -1, 0, 99, 99 the first four are ignored, step 0 has one sample and step 99 has
    // two, which gives 2. The speed and count come from the template step, and a key missing there
    // leaves the unset text.
    const Case cases[] = {
        {"cycles of one step", L"KvNumberOfCyclesDiscoveredCoefficient", compute({3, 3, 3, 3, 3}), L"5"},
        {"cycles of an empty run", L"KvNumberOfCyclesDiscoveredCoefficient", compute({}), L"1"},
        {"cycles count only steps 0-99", L"KvNumberOfCyclesDiscoveredCoefficient",
         compute({100, 100, 100, -1, 0, 99, 99}), L"2"},
        {"cycles of steps outside 0-99 only", L"KvNumberOfCyclesDiscoveredCoefficient", compute({100, 250}), L"1"},
        {"the template step's speed", L"KvSpeedDiscoveredCoefficient", compute({}), L"12.5"},
        {"the template step's count", L"KvCountDiscoveredCoefficient", compute({}), L"7"},
        {"a template step without the speed", L"KvSpeedDiscovered1Coefficient", compute({}), kUnsetValueText},
        {"a speed without a current test",
         L"KvSpeedDiscoveredCoefficient",
         [](FakeTest& test, KvCoefficient& result) {
             // The speed falls back to the unset text here, unlike the calc and Q5 date results,
             // which throw without a current test.
             test.present = false;
             result.computeResult(kRun, {});
         },
         kUnsetValueText},
        {"the run's own date", L"Q5DateDiscoveredCoefficient", compute({}), L"46000.5"},
        {"no time on the run", L"Q5TimeDiscoveredCoefficient", compute({}), kUnsetValueText},
        {"another run", L"Q5DateDiscoveredCoefficient",
         [](FakeTest&, KvCoefficient& result) { result.computeResult(ZendalDataGuid(L"other"), {}); },
         kUnsetValueText},
        {"a numeric variable", L"KvCalcDiscoveredCoefficient", computeAt(L"width"), L"4.250000000000"},
        {"a text variable", L"KvCalcDiscoveredCoefficient", computeAt(L"grade"), L"A2"},
        {"an unknown variable", L"KvCalcDiscoveredCoefficient", computeAt(L"nothing"), kUnsetValueText},
        {"a value the run already holds is kept",
         L"KvCalcDiscoveredCoefficient",
         [](FakeTest&, KvCoefficient& result) {
             // The variable width is 4.25, so ending with 3.5 proves that the held value wins over
             // the computed one. The cast is valid because the class name of this case creates
             // exactly that type.
             result.setLabel(L"width");
             KvCoefficientPtr held(new KvCalcDiscoveredCoefficient(L"width"));
             held->setValueText(L"3.5");
             static_cast<KvCalcDiscoveredCoefficient&>(result).computeKeeping(kRun, {}, held);
         },
         L"3.5"},
        {"the run holds no value yet",
         L"KvCalcDiscoveredCoefficient",
         [](FakeTest&, KvCoefficient& result) {
             // The held result exists but has no value, so it must not block the computation. The
             // number is stored with twelve decimals.
             result.setLabel(L"width");
             static_cast<KvCalcDiscoveredCoefficient&>(result).computeKeeping(
                 kRun, {}, KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"width")));
         },
         L"4.250000000000"},
        {"the copy of an answer is empty",
         L"KvAnswerDiscoveredCoefficient",
         [](FakeTest&, KvCoefficient& result) {
             // A duplicate keeps the class but not the answered text, so an answer given for one
             // run is not carried into the copy.
             KvCoefficientPtr answered(new KvAnswerDiscoveredCoefficient);
             answered->setValueText(L"Smith");
             result.setValueText(KvCoefficientPtr(answered->duplicate())->valueHolder()->toWideString());
             EXPECT_EQ(KvCoefficientPtr(answered->duplicate())->className(), L"KvAnswerDiscoveredCoefficient");
         },
         L""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh context because an action may change it, as the one clearing
        // present does. It is declared before the Scoped that points to it and so outlives it.
        FakeTest test;
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        const KvCoefficientPtr result = Make(c.className);
        c.act(test, *result);
        EXPECT_EQ(result->valueHolder()->toWideString(), c.expected) << c.name;
    }

    FakeTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    KvCalcDiscoveredCoefficient numeric(L"width");
    numeric.computeResult(kRun, {});
    // Computing with a sample list sets the index to 0 even when that list is empty, while
    // computeWithoutSamples leaves it at -1.
    EXPECT_EQ(numeric.getResultIndex(), 0.0);
    KvCalcDiscoveredCoefficient text(L"grade");
    text.computeWithoutSamples(kRun);
    // The kind follows the variable found: a text gives 0, and an unknown name gives 13.
    EXPECT_EQ(text.valueHolder()->textType(), 0);
    EXPECT_EQ(text.getResultIndex(), -1.0) << "computed without samples, the index stays";
    KvCalcDiscoveredCoefficient unknown(L"nothing");
    unknown.computeResult(kRun, {});
    EXPECT_EQ(unknown.valueHolder()->textType(), 13);
    test.present = false;
    EXPECT_THROW(numeric.computeResult(kRun, {}), BaseException);
    EXPECT_THROW(Make(L"Q5DateDiscoveredCoefficient")->computeResult(kRun, {}), BaseException);
}

TEST(ResultCoefficientsTest, NumberOfCyclesLimitsMustNotBeNegative) {
    struct Case {
        const wchar_t* low;
        const wchar_t* high;
        bool valid;
    };
    // Empty and unset limits count as absent and pass. Each side is checked by itself, so a single
    // negative limit is enough to fail, including a fraction such as -0.5.
    for (const Case& c : {Case{L"-1", L"", false}, Case{L"", L"-0.5", false}, Case{L"", L"", true},
                          Case{kUnsetValueText, kUnsetValueText, true}, Case{L"0", L"10", true}}) {
        KvNumberOfCyclesDiscoveredCoefficient cycles;
        cycles.getTolerance(0)->fromWideString(c.low);
        cycles.getTolerance(1)->fromWideString(c.high);
        EXPECT_EQ(cycles.isValidWithTolerances(), c.valid) << c.low << L" " << c.high;
    }
    KvNumberOfCyclesDiscoveredCoefficient cycles;
    cycles.getTolerance(0)->fromWideString(L"-1");
    // The low limit was negative and would fail; removing both limits takes the cycle check out of
    // play.
    cycles.clearTolerances();
    EXPECT_TRUE(cycles.isValidWithTolerances()) << "without two limits the base answers";
}

TEST(ResultCoefficientsTest, AnAnswerAttachesToAFreeAskStep) {
    FakeTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    // Ask steps at indexes 2 and 4; an answer of the data step already reports step 3.
    KvCoefficientPtr taken(new KvAnswerDiscoveredCoefficient);
    // This occupies the first ask step, index 2, so the search has to go on to index 4.
    taken->getScope(0)->setStepNo(3);
    test.dataStep = std::vector<KvCoefficientPtr>{KvCoefficientPtr(new KvCoefficient), taken};
    KvAnswerDiscoveredCoefficient answer;
    // The requested 9 is not used as long as an ask step is free: step 3 is taken, so the answer
    // lands on step 5.
    answer.setScopeStepNo(0, 9);
    EXPECT_EQ(answer.getScope(0)->stepNumber(), 5);

    // Its label is the field name of the ask step it reports.
    std::int32_t loadType = 0, toleranceKind = 0;
    // The label changes as a side effect of this call. Step 5 is index 4, whose field name is Lot;
    // the two variables are there because the call needs them as arguments.
    answer.applyLoadDirection(loadType, toleranceKind);
    EXPECT_EQ(answer.label(), L"Lot");

    // Without a data step the first ask step is taken; with every ask step taken, the given number.
    test.dataStep.reset();
    answer.setScopeStepNo(0, 9);
    EXPECT_EQ(answer.getScope(0)->stepNumber(), 3);
    KvCoefficientPtr other(new KvAnswerDiscoveredCoefficient);
    other->getScope(0)->setStepNo(5);
    // Steps 3 and 5 are now both reported by other answers, so no ask step is left and the
    // requested 9 is kept.
    test.dataStep = std::vector<KvCoefficientPtr>{taken, other};
    answer.setScopeStepNo(0, 9);
    EXPECT_EQ(answer.getScope(0)->stepNumber(), 9);
    // Without a current test no ask steps are searched, and the given number is stored as it is.
    test.present = false;
    answer.setScopeStepNo(0, 2);
    EXPECT_EQ(answer.getScope(0)->stepNumber(), 2);
}

} // namespace
