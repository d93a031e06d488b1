/*
 * Exercises three parts of KvTest against fakes: building the prototype list, detaching scopes
 * from a group of coefficients, and clearing the curve indexes of undefined coefficients. The
 * fixture puts a fresh KvTest into the global gKvTestPtr before a test body runs and drops it
 * afterwards, so the bodies share no state through it. Fake makers stand in for the real tools and
 * record the settings they receive, which lets the list be compared row by row. The detach tests
 * add a four-step program whose data step holds six coefficients linked by scopes.
 */
#include "KvTest.h"

#include "FakeQuerySteps.h"
#include "KvScope.h"
#include "VisualToolMakers.h"

#include <gtest/gtest.h>

namespace {

// A tool that keeps the class it was made as and its settings.
class RecordedTool : public ICoefficientOrVisualTool {
public:
    RecordedTool(std::wstring className, VisualToolSettings settings)
        : m_className(std::move(className)), m_settings(std::move(settings)) {}
    std::wstring shortName() const override { return m_className; }
    std::wstring m_className;
    VisualToolSettings m_settings;
};

// Eleven class names serve twelve expected tools, because MinMaxVisualTool is made twice with
// different option flags. Constructor and destructor both loop over this array, so a class added
// here is registered and unregistered together.
const wchar_t* const kToolClasses[] = {L"AverageVisualTool", L"BreakVisualTool",  L"DeltaVisualTool",
                                       L"EnvelopeVisualTool", L"FormulaVisualTool", L"MinMaxVisualTool",
                                       L"PeakVisualTool",    L"PointVisualTool",   L"SlopeVisualTool",
                                       L"ValleyVisualTool",  L"WorkVisualTool"};

// Ties the process-wide maker registrations to the lifetime of a fixture member.
class FakeToolMakers {
public:
    FakeToolMakers() {
        for (const wchar_t* name : kToolClasses)
            InstallVisualToolMaker(name, [name](const VisualToolSettings& settings) {
                // The lambda captures the name pointer by value. That holds up after the loop ends
                // because the names are string literals, which live as long as the program.
                return VisualToolPtr(new RecordedTool(name, settings));
            });
    }
    ~FakeToolMakers() {
        for (const wchar_t* name : kToolClasses)
            InstallVisualToolMaker(name, nullptr);
    }
};

class DataStep : public FakeQueryStep {
public:
    DataStep() : FakeQueryStep(L"KvDataStep") {}
    // Hands out the address of the member itself, so what a test pushes into results is what the
    // engine code sees, and the other way round.
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
    std::vector<KvCoefficientPtr> results;
};

KvTestStepPtr CalcStep(const wchar_t* variable) {
    KvTestStepPtr step(new FakeQueryStep(L"KvCalcStep"));
    step->inputCoefficients().push_back(ValueCoefficient(L"CoefVariableName", variable));
    return step;
}

// Members are built before SetUp and destroyed after TearDown, so the makers and the OS
// replacement are in place for the whole life of the global test.
class KvTestPrototypesTest : public ::testing::Test {
protected:
    void SetUp() override { gKvTestPtr = KvTestPtr(new KvTest); }
    void TearDown() override { gKvTestPtr.reset(); }
    FakeToolMakers m_makers;
    OSMainAccess::Scoped m_useOSMain{SmartCountedPtr<NimbralOSMain>(new CountingGuidOSMain)};
};

// The steps calculate Area, an empty name and $Total. The variable list ends as $Total, Area:
// Width is gone, the empty name adds nothing, and $Total appears once and first although its step
// comes last.
TEST_F(KvTestPrototypesTest, TwelveToolsInOrderThenTheSurvivingAndCalculatedVariables) {
    KvTest& test = *gKvTestPtr;
    test.setVariableValue(L"$Total", 5.0);
    test.setVariableValue(L"Width", 2.0);
    test.steps() = {CalcStep(L"Area"), CalcStep(L""), CalcStep(L"$Total")};
    std::vector<VisualToolPtr> list;
    test.collectCoefficientPrototypes(list);

    // One row per tool, in list order. An empty optional demands that the setting is absent, not
    // that it is zero; for example, the second MinMaxVisualTool row needs a flag that is present
    // and 0.
    struct Expected {
        const wchar_t* className;
        std::size_t positions;
        const wchar_t* toolId;
        const wchar_t* algorithmId;
        bool emptyText;
        std::optional<std::int32_t> optionFlag;
        std::optional<double> sensitivity;
    } const expected[] = {
        {L"AverageVisualTool", 2, L"TbMinMaxAvg", L"", false, {}, {}},
        {L"BreakVisualTool", 2, L"", L"BreakDropAlgorithm", true, {}, {}},
        {L"DeltaVisualTool", 1, L"TbDelta", L"", false, {}, {}},
        {L"EnvelopeVisualTool", 2, L"TbEnvelope", L"", false, {}, {}},
        {L"FormulaVisualTool", 1, L"", L"LimitAlgorithm", false, {}, {}},
        {L"MinMaxVisualTool", 2, L"TbMinMax", L"", true, 1, {}},
        {L"MinMaxVisualTool", 2, L"TbMinMax", L"", true, 0, {}},
        {L"PeakVisualTool", 1, L"", L"NumberedAlgorithm", false, {}, 25.0},
        {L"PointVisualTool", 1, L"", L"LimitAlgorithm", false, {}, {}},
        {L"SlopeVisualTool", 2, L"", L"SlopeFitAlgorithm", false, {}, {}},
        {L"ValleyVisualTool", 1, L"", L"NumberedAlgorithm", false, {}, 25.0},
        {L"WorkVisualTool", 2, L"", L"", false, {}, {}},
    };
    // Twelve tools plus two variables. The assertion ends the test on a wrong size, so the fixed
    // indexes up to 13 below stay in range.
    ASSERT_EQ(list.size(), 14u) << list.back()->shortName();
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The cast gives null for an entry that did not come from the fake makers.
        const auto* tool = dynamic_cast<const RecordedTool*>(list[i].get());
        ASSERT_NE(tool, nullptr);
        const VisualToolSettings& settings = tool->m_settings;
        EXPECT_EQ(tool->m_className, expected[i].className);
        // Compares with value-initialized positions, so this checks the contents as well as the
        // count.
        EXPECT_EQ(settings.positions, std::vector<CurvePosition>(expected[i].positions));
        EXPECT_FALSE(settings.addsToDataStep);
        EXPECT_EQ(settings.graphKind, 2);
        EXPECT_EQ(settings.toolId, expected[i].toolId);
        EXPECT_EQ(settings.algorithmId, expected[i].algorithmId);
        EXPECT_EQ(settings.text.has_value(), expected[i].emptyText);
        EXPECT_EQ(settings.optionFlag, expected[i].optionFlag);
        EXPECT_EQ(settings.sensitivity, expected[i].sensitivity);
        // A peak number must be present exactly where a sensitivity is, which is in the peak and
        // valley rows.
        EXPECT_EQ(settings.peakNumber.has_value(), expected[i].sensitivity.has_value());
    }
    const auto* total = dynamic_cast<const KvCoefficient*>(list[12].get());
    const auto* area = dynamic_cast<const KvCoefficient*>(list[13].get());
    ASSERT_TRUE(total && area);
    EXPECT_EQ(total->className(), L"KvCalcDiscoveredCoefficient");
    EXPECT_EQ(total->label(), L"$Total");
    EXPECT_EQ(area->label(), L"Area");
    EXPECT_EQ(test.variableNameList(), (std::vector<std::wstring>{L"$Total", L"Area"}));
    // The 5.0 set for $Total at the start does not survive: collecting leaves both values at zero.
    EXPECT_EQ(test.variableValues(), (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(test.variableTexts().size(), 2u);
}

TEST_F(KvTestPrototypesTest, WithoutVariablesOnlyTheTools) {
    std::vector<VisualToolPtr> list;
    gKvTestPtr->collectCoefficientPrototypes(list);
    EXPECT_EQ(list.size(), 12u);
}

// Data step: P1 and P2 in group G, B outside; D1 starts at P2, D2 ends at P1, D3 starts at B.
class DetachScopesTest : public KvTestPrototypesTest {
protected:
    // The base SetUp has to run first, since it creates the test whose steps are filled here. The
    // data step becomes step 2 and the post-test step 4, the numbers the detach test expects.
    void SetUp() override {
        KvTestPrototypesTest::SetUp();
        // The counted pointer in the step list owns this object; m_dataStep is a plain pointer for
        // reaching results.
        m_dataStep = new DataStep;
        gKvTestPtr->steps() = {KvTestStepPtr(new FakeQueryStep(L"KvPreTestStep")), KvTestStepPtr(m_dataStep),
                               KvTestStepPtr(new FakeQueryStep(L"KvPauseStep")),
                               KvTestStepPtr(new FakeQueryStep(L"KvPostTestStep"))};
        m_p1 = member(L"P1", L"G");
        m_p2 = member(L"P2", L"G");
        m_b = member(L"B", L"H");
        m_d1 = member(L"D1", L"");
        m_d1->addScope(anchored(L"BeginAtFixedOfs", L"P2"));
        m_d2 = member(L"D2", L"");
        // Names a step and not a coefficient, so detaching must leave it at 2. It also pushes the
        // anchored scope to index 1.
        m_d2->addScope(MakeCounted<KvScope>(L"FromStepNo", L"2", 1, 4, 8));
        m_d2->addScope(anchored(L"EndAtFixedOfs", L"P1"));
        m_d3 = member(L"D3", L"");
        m_d3->addScope(anchored(L"BeginAtFixedOfs", L"B"));
    }
    KvCoefficientPtr member(const wchar_t* label, const wchar_t* group) {
        KvCoefficientPtr coefficient = ValueCoefficient(label, L"1");
        coefficient->setLabel(label);
        coefficient->setGroupId(group);
        // Starts without scopes, so the first one a test adds is found at index 0.
        coefficient->clearScopes();
        m_dataStep->results.push_back(coefficient);
        return coefficient;
    }
    // Builds a scope that refers to another coefficient by its label, with an offset of 5 and the
    // connect code KbAt. Both differ from what detaching writes, 0 and KbAdd, so a reset can be
    // seen.
    static KvScopePtr anchored(const wchar_t* key, const wchar_t* anchor) {
        auto scope = MakeCounted<KvScope>(key, anchor, 1, 4, 8);
        scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"5", 1, ZendalDataNumber4(12), 1, 0));
        scope->setBoundText(0, L"KbAt");
        return scope;
    }
    DataStep* m_dataStep = nullptr;
    KvCoefficientPtr m_p1, m_p2, m_b, m_d1, m_d2, m_d3;
};

// Only P2 is passed, yet D2, which ends at P1, is changed too, because P1 shares group G. A start
// scope falls back to step 1 and an end scope to step 4, the last one.
TEST_F(DetachScopesTest, ScopesOnTheGroupGoBackToTheFirstAndLastStep) {
    KvRunPtr run = MakeCounted<KvRun>();
    gKvTestPtr->runs().push_back(run);
    gKvTestPtr->detachScopesFromGroup(m_p2);

    const KvScopePtr start = m_d1->getScope(0);
    EXPECT_EQ(start->field().toWideString(), L"1");
    EXPECT_EQ(start->key().text(), L"BeginAtFixedOfs");
    EXPECT_EQ(start->fromOffset()->toDouble(), 0.0);
    EXPECT_EQ(start->connectCode(), L"KbAdd");
    EXPECT_EQ(m_d1->getRevisionNo(), 1);

    EXPECT_EQ(m_d2->getScope(0)->field().toWideString(), L"2");
    EXPECT_EQ(m_d2->getScope(1)->field().toWideString(), L"4");
    EXPECT_EQ(m_d2->getRevisionNo(), 1);

    // D3 keeps its anchor B and its revision 0, but its offset and connect code are reset like
    // those of the scopes that moved.
    const KvScopePtr outside = m_d3->getScope(0);
    EXPECT_EQ(outside->field().toWideString(), L"B");
    EXPECT_EQ(outside->connectCode(), L"KbAdd");
    EXPECT_EQ(outside->fromOffset()->toDouble(), 0.0);
    EXPECT_EQ(m_d3->getRevisionNo(), 0);
    EXPECT_TRUE(run->needsResults());
    // Detaching rewrites scopes and removes no coefficient, not even the group's members.
    EXPECT_EQ(m_dataStep->results.size(), 6u);
}

// The same empty coefficient throws while a data step exists and is ignored once it is erased, so
// the missing data step is noticed before the argument matters.
TEST_F(DetachScopesTest, WithoutADataStepNothingChangesAndAnEmptyCoefficientThrows) {
    EXPECT_THROW(gKvTestPtr->detachScopesFromGroup(KvCoefficientPtr()), BaseException);
    // Erases step 2, the data step. The coefficients stay usable because the fixture holds its own
    // counted pointers to them.
    gKvTestPtr->steps().erase(gKvTestPtr->steps().begin() + 1);
    gKvTestPtr->detachScopesFromGroup(m_p2);
    gKvTestPtr->detachScopesFromGroup(KvCoefficientPtr());
    EXPECT_EQ(m_d1->getScope(0)->field().toWideString(), L"P2");
    EXPECT_EQ(m_d1->getScope(0)->connectCode(), L"KbAt");
}

// Covers both places that are searched, the inputs of a step and the results of the data step. The
// long number and the empty text count as undefined and their indexes become -1; the coefficient
// with value 3 keeps its start index of 4.
TEST_F(DetachScopesTest, UndefinedCoefficientsLoseTheirCurveIndexes) {
    KvCoefficientPtr unset = ValueCoefficient(L"U", L"1000000000000.0");
    KvCoefficientPtr set = ValueCoefficient(L"S", L"3");
    unset->setScopeIndexes(4.0, 9.0, 6.0);
    set->setScopeIndexes(4.0, 9.0, 6.0);
    gKvTestPtr->steps()[2]->inputCoefficients() = {unset, set};
    KvCoefficientPtr unsetResult = ValueCoefficient(L"R", L"");
    unsetResult->setScopeIndexes(4.0, 9.0, 6.0);
    m_dataStep->results.push_back(unsetResult);
    gKvTestPtr->clearUndefinedCoefficientIndexes();
    EXPECT_EQ(unsetResult->getScopeStartIndex(), -1.0);
    EXPECT_EQ(unset->getScopeStartIndex(), -1.0);
    EXPECT_EQ(unset->getScopeEndIndex(), -1.0);
    EXPECT_EQ(set->getScopeStartIndex(), 4.0);
}

} // namespace
