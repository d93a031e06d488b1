/*
 * Checks how a KvCoefficient turns its scopes into places on a run's curve. A scope names a step
 * or another coefficient, its anchor, and may add an offset in load or time; resolving it gives a
 * sample index, which may lie between two samples, with the load, distance and time there. Anchors
 * are looked up by label among the coefficients of the run with the given id, so the tests put
 * them into m_run first. The run belongs to the test in gKvTestPtr, and m_queries sets the
 * direction in which the test moves.
 */
#include "BaseException.h"
#include "RunCurveFixture.h"
#include "ScopeResolution.h"
#include "ZendiTextConversion.h"

#include <string>

namespace {

CoefficientFieldPtr Offset(const std::wstring& text, std::int32_t kind) {
    return MakeCounted<CoefficientField>(L"Ofs1", text, 1, ZendalDataNumber4(6), kind, 0);
}

// A scope with a from offset; an empty connect code leaves the offset out.
KvScopePtr Scope(const std::wstring& key, const std::wstring& text, const std::wstring& connect = {},
                 const std::wstring& offset = kUnsetValueText, std::int32_t offsetKind = 1) {
    KvScopePtr scope = MakeCounted<KvScope>(key, text, 1, 4, 8);
    if (!connect.empty()) {
        scope->setNextOffset(Offset(offset, offsetKind));
        scope->setBoundText(0, connect);
    }
    return scope;
}

// Builds a coefficient whose result already sits at resultIndex, which is the place other scopes
// get when they use it as an anchor. With computed false its value holds the unset text, and it
// can't serve as an anchor.
KvCoefficientPtr Coefficient(const std::wstring& label, std::vector<KvScopePtr> scopes, double resultIndex = -1.0,
                             bool computed = true) {
    KvCoefficientPtr coefficient = MakeCounted<KvCoefficient>();
    coefficient->setLabel(label);
    coefficient->setValueHolder(MakeCounted<CoefficientField>(L"Value", computed ? L"5" : kUnsetValueText, 1));
    coefficient->clearScopes();
    for (const KvScopePtr& scope : scopes)
        coefficient->addScope(scope);
    coefficient->setScopeIndexes(-1.0, -1.0, resultIndex);
    return coefficient;
}

// A step that hands out a pointer to its own list, so a test can fill m_results after the step has
// been added to the test.
class DataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &m_results; }
    std::vector<KvCoefficientPtr> m_results;
};

// 25 samples: steps 1 (0-4), 2 (5-14), 3 (15-24); load 95 + i, fd i/2, 100 ms apart; a six-step test.
class ScopeResolutionTest : public RunCurveTest {
protected:
    void SetUp() override {
        RunCurveTest::SetUp();
        std::vector<SampleValues> values;
        // The straight lines make each expected value easy to work out: sample 14 has load 109,
        // distance 7 and time 3400. Resolved times count from the first sample at 2000, which
        // makes that 1.4 s.
        for (std::int32_t i = 0; i < 25; ++i)
            values.push_back({i < 5 ? 1 : i < 15 ? 2 : 3, 2000 + 100 * i, 95.0f + i, 0.5f * i, 0.0f, 1.0f * i});
        m_run = MakeCounted<KvRun>();
        m_run->samples() = MakeSamples(values);
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->rebuildShownRuns();
    }

    const CoefficientSampleList& samples() const { return m_run->samples(); }
    ZendalDataGuid runId() const { return m_run->runId(); }

    KvRunPtr m_run;
};

TEST_F(ScopeResolutionTest, DefaultScopeResolvesNowhere) {
    KvCoefficient coefficient;
    KvCoefficient::ScopeCurveInfo info;
    EXPECT_FALSE(coefficient.getScopeInfoLDT(coefficient.getStartScope(), samples(), info, 0, {}, runId()));
    EXPECT_EQ(info.index, -1.0);
    std::int32_t start = 7;
    std::int32_t end = 7;
    EXPECT_FALSE(coefficient.samplesInScope(samples(), start, end, {}, runId()));
    EXPECT_EQ(coefficient.startStepNo(), 0);
}

TEST_F(ScopeResolutionTest, StepBoundsWithoutOffsetAreTheRunEnds) {
    struct Case {
        const char* stepText;
        bool resolved;
        double index;
        double load;
        double time;
    };
    // Step 1 resolves to the first sample and step 5 to the last, index 24 with load 95 + 24 = 119
    // at 2.4 s. Step 3 also reports success but leaves the index at -1, so the return value alone
    // doesn't prove that a place was found.
    const Case cases[] = {
        {"1", true, 0.0, 95.0, 0.0},
        {"5", true, 24.0, 119.0, 2.4},
        {"3", true, -1.0, 0.0, 0.0}, // a middle step leaves the outputs at 0
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stepText);
        const KvCoefficientPtr coefficient =
            Coefficient(L"Peak", {Scope(L"FromStepNo", Vantrel::Text::FromUtf8(test.stepText), L"KbAt")});
        KvCoefficient::ScopeCurveInfo info;
        ASSERT_EQ(coefficient->getScopeInfoLDT(coefficient->getStartScope(), samples(), info, 0, {}, runId()),
                  test.resolved);
        EXPECT_EQ(info.index, test.index);
        EXPECT_EQ(info.indexCopy, test.index);
        EXPECT_EQ(info.load, test.load);
        EXPECT_NEAR(info.time, test.time, 1e-12);
        EXPECT_EQ(info.target, info.load) << "a load offset aims at the load";
    }
}

TEST_F(ScopeResolutionTest, IndexRangesRoundTheStartUpAndOrderTheEnds) {
    struct Case {
        double startIndex;
        double endIndex;
        std::int32_t start;
        std::int32_t end;
    };
    // The start goes up to the next whole sample and the end down, so 10.3 to 20.7 covers 11 to
    // 20. A start only 0.00000003 above 10 still counts as 10. From 20.5 to 20.2 rounding gives 21
    // and 20, and the start is then brought back to 20 so that the range never runs backwards.
    const Case cases[] = {
        {10.3, 20.7, 11, 20},
        {10.00000003, 20.7, 10, 20},
        {20.5, 20.2, 20, 20},
        {3.0, 3.0, 3, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.startIndex << " " << test.endIndex);
        m_run->coefficients() = {Coefficient(L"A", {}, test.startIndex), Coefficient(L"B", {}, test.endIndex)};
        const KvCoefficientPtr coefficient = Coefficient(
            L"Average", {Scope(L"BeginAtFixedOfs", L"A", L"KbAt", L"0"), Scope(L"EndAtFixedOfs", L"B", L"KbAt", L"0")});
        // No index can be -7, so an output left unwritten fails the checks below.
        std::int32_t start = -7;
        std::int32_t end = -7;
        ASSERT_TRUE(coefficient->getScopeIndexRange(samples(), start, end, {}, runId()));
        EXPECT_EQ(start, test.start);
        EXPECT_EQ(end, test.end);
        ASSERT_TRUE(coefficient->samplesInScope(samples(), start, end, {}, runId()));
        EXPECT_EQ(start, test.start);
        EXPECT_EQ(end, test.end);
    }
}

// With only a start scope, getScopeIndexRange reports failure, while samplesInScope fills the gap:
// 7.5 rounds up to 8 and the end becomes 24, the last of the 25 samples. Without a loaded test
// samplesInScope throws.
TEST_F(ScopeResolutionTest, MissingEndsOfARangeAreTheFirstAndLastSample) {
    m_run->coefficients() = {Coefficient(L"A", {}, 7.5)};
    const KvCoefficientPtr coefficient = Coefficient(L"Tail", {Scope(L"BeginAtFixedOfs", L"A", L"KbAt", L"0")});
    std::int32_t start = 0;
    std::int32_t end = 0;
    EXPECT_FALSE(coefficient->getScopeIndexRange(samples(), start, end, {}, runId()));
    ASSERT_TRUE(coefficient->samplesInScope(samples(), start, end, {}, runId()));
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 24);
    gKvTestPtr.reset();
    EXPECT_THROW(coefficient->samplesInScope(samples(), start, end, {}, runId()), BaseException);
}

TEST_F(ScopeResolutionTest, StepOffsetsPointTheWayTheTestMovesExceptTime) {
    struct Case {
        const char* name;
        std::int32_t direction;
        const wchar_t* connect;
        std::int32_t offsetKind;
        std::int32_t startOrEnd;
        double target;
    };
    // Step 2 starts at sample 5 (load 100, 0.5 s) and ends at sample 14 (load 109, 1.4 s).
    const Case cases[] = {
        {"5 N added in compression", -1, L"KbAdd", 1, 0, 95.0},
        {"5 N added in tension", 1, L"KbAdd", 1, 0, 105.0},
        {"5 N taken off in compression", -1, L"KbSubtract", 1, 0, 105.0},
        {"5 N added at the step's end", 1, L"KbAdd", 1, 1, 114.0},
        {"5 s added in tension", 1, L"KbAdd", 3, 0, 5.5},
        {"5 s added in compression", -1, L"KbAdd", 3, 0, 5.5},
        {"at 5 N whatever the step", -1, L"KbAt", 1, 0, 5.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_queries.m_direction = test.direction;
        const KvScopePtr scope = Scope(L"FromStepNo", L"2", test.connect, L"5", test.offsetKind);
        const KvCoefficientPtr coefficient = Coefficient(L"Point", {scope});
        // The offset's kind and the kind of the target are numbered differently: a load offset is
        // 1 but its target is 2, while time is 3 in both.
        std::int32_t kind = test.offsetKind == 1 ? 2 : 3;
        double target = 0.0;
        ASSERT_TRUE(
            coefficient->getTargetForScopeAnyType(scope, samples(), kind, target, test.startOrEnd, {}, runId()));
        EXPECT_NEAR(target, test.target, 1e-9);
    }
}

// In compression 3.5 N added to the 100 N at the start of step 2 aims at 96.5 N. The load is 95 +
// i, so the curve gets there at i = 1.5, which lies in step 1: the search covers samples before
// the named step too. The index comes out 1e-6 higher, which is why load, distance and time are
// compared more loosely.
TEST_F(ScopeResolutionTest, StepOffsetResolvesWhereTheCurveReachesTheTarget) {
    m_queries.m_direction = -1;
    const KvCoefficientPtr coefficient = Coefficient(L"Point", {Scope(L"FromStepNo", L"2", L"KbAdd", L"3.5", 1)});
    KvCoefficient::ScopeCurveInfo info;
    ASSERT_TRUE(coefficient->getScopeInfoLDT(coefficient->getStartScope(), samples(), info, 0, {}, runId()));
    EXPECT_EQ(info.offsetKind, 2);
    EXPECT_EQ(info.target, 96.5);
    EXPECT_NEAR(info.index, 1.5 + 1e-6, 1e-12);
    EXPECT_NEAR(info.load, 96.5, 1e-5);
    EXPECT_NEAR(info.distance, 0.75, 1e-5);
    EXPECT_NEAR(info.time, 0.15, 1e-5);
}

TEST_F(ScopeResolutionTest, AnchorsAreFoundUnlessTheyLoopBackAndMustBeComputed) {
    struct Case {
        const char* name;
        std::vector<KvCoefficientPtr> runCoefficients;
        bool found;
    };
    // The coefficient under test is C and leans on A. An anchor with an anchor of its own is fine,
    // and the result is then A's index 4, not P's 2. If A leads back to itself through C, it isn't
    // found, and the third row's loop shows that the end scope is followed as well as the start
    // scope.
    const Case cases[] = {
        {"plain anchor", {Coefficient(L"A", {}, 4.0)}, true},
        {"anchor of an anchor", {Coefficient(L"A", {Scope(L"BeginAtFixedOfs", L"P", L"KbAt", L"0")}, 4.0),
                                 Coefficient(L"P", {}, 2.0)}, true},
        {"two-link loop", {Coefficient(L"A", {Scope(L"BeginAtFixedOfs", L"C", L"KbAt", L"0")}, 4.0),
                           Coefficient(L"C", {Scope(L"BeginAtFixedOfs", L"A", L"KbAt", L"0")}, 2.0)}, false},
        {"loop through the end scope", {Coefficient(L"A", {Scope(L"FromStepNo", L"1"), Scope(L"EndAtFixedOfs", L"C", L"KbAt", L"0")}, 4.0),
                                        Coefficient(L"C", {Scope(L"BeginAtFixedOfs", L"A", L"KbAt", L"0")}, 2.0)}, false},
        {"no such label", {Coefficient(L"B", {}, 4.0)}, false},
    };
    const KvCoefficientPtr coefficient = Coefficient(L"C", {Scope(L"BeginAtFixedOfs", L"A", L"KbAt", L"0")});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_run->coefficients() = test.runCoefficients;
        EXPECT_EQ(static_cast<bool>(findAnchorCoefficient(runId(), L"A")), test.found);
        KvCoefficient::ScopeCurveInfo info;
        EXPECT_EQ(coefficient->getScopeInfoLDT(coefficient->getStartScope(), samples(), info, 0, {}, runId()),
                  test.found);
        EXPECT_EQ(info.index, test.found ? 4.0 : -1.0);
    }
    m_run->coefficients() = {Coefficient(L"A", {}, 4.0, false)};
    KvCoefficient::ScopeCurveInfo info;
    EXPECT_FALSE(coefficient->getScopeInfoLDT(coefficient->getStartScope(), samples(), info, 0, {}, runId()))
        << "an anchor not yet computed";
    // An unknown run id gives an empty result and doesn't throw.
    EXPECT_FALSE(findAnchorCoefficient(ZendalDataGuid(L"no run"), L"A"));
}

TEST_F(ScopeResolutionTest, AnchorOffsetsStartFromTheAnchorsPlace) {
    KvCoefficientPtr anchor = Coefficient(L"A", {}, 4.0);
    m_run->coefficients() = {anchor};
    m_run->setSelected(1);
    const KvCoefficientPtr coefficient = Coefficient(L"C", {Scope(L"BeginAtFixedOfs", L"A", L"KbAdd", L"3", 1)});
    KvCoefficient::ScopeCurveInfo info;
    ASSERT_TRUE(coefficient->getScopeInfoLDT(coefficient->getStartScope(), samples(), info, 0, {}, runId()));
    EXPECT_EQ(info.target, 102.0) << "the load at the anchor, 99 N, plus 3 N";
    // The load is 95 + i, so 102 N is reached at sample 7, three samples after the anchor.
    EXPECT_NEAR(info.index, 7.0 + 1e-6, 1e-12);
    // The point result's start value adds the offset without the direction.
    m_queries.m_direction = -1;
    double value = 0.0;
    std::int32_t kind = 0;
    ASSERT_TRUE(coefficient->startScopeValue(samples(), value, kind, {}));
    EXPECT_EQ(kind, 2);
    // The direction is -1 here, so applying it would have given 99 - 3 = 96.
    EXPECT_EQ(value, 102.0);
    // Drawn: the same place; mass is not resolved, so graph kinds 6 and 7 sit at 0.
    double index = 0.0;
    double x = 0.0;
    // Starts at 1 so that the expected 0 must have been written by the call.
    double y = 1.0;
    double third = 0.0;
    m_queries.m_direction = 1;
    ASSERT_TRUE(RunCoefficientPoint(samples(), *coefficient, 0, 7, index, x, y, third, {}));
    EXPECT_NEAR(index, 7.0 + 1e-6, 1e-12);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(third, 102.0);
}

// The slope is looked up in the run by its label. A missing or uncomputed one gives an empty
// result, a computed one gives the run's own object and not a copy, and having no loaded test
// throws.
TEST_F(ScopeResolutionTest, YieldPointSlopeNeedsAComputedSlopeResult) {
    KvCoefficientPtr coefficient = Coefficient(L"Yield", {});
    coefficient->setSlopeId(L"Slope");
    EXPECT_FALSE(coefficient->yieldPointSlope(runId()));
    m_run->coefficients() = {Coefficient(L"Slope", {}, 3.0, false)};
    EXPECT_FALSE(coefficient->yieldPointSlope(runId()));
    m_run->coefficients() = {Coefficient(L"Slope", {}, 3.0)};
    EXPECT_EQ(coefficient->yieldPointSlope(runId()).get(), m_run->coefficients()[0].get());
    gKvTestPtr.reset();
    EXPECT_THROW(coefficient->yieldPointSlope(runId()), BaseException);
}

TEST_F(ScopeResolutionTest, DependenciesMayNameNumbersOrOtherCoefficientsButNoLoop) {
    // The test's step list owns the step through its pointer. The raw pointer is kept only to
    // reach m_results and is valid while that list holds the step.
    auto* dataStep = new DataStep;
    gKvTestPtr->steps().push_back(KvTestStepPtr(dataStep));
    dataStep->m_results = {Coefficient(L"Peak", {}), Coefficient(L"Break", {}),
                           Coefficient(L"Loop1", {Scope(L"BeginAtFixedOfs", L"Loop2", L"KbAt", L"0")}),
                           Coefficient(L"Loop2", {Scope(L"BeginAtFixedOfs", L"Loop1", L"KbAt", L"0")})};
    struct Case {
        const char* name;
        std::wstring label;
        std::wstring text;
        bool allowed;
        std::wstring textAfter;
    };
    // Labels match whatever the case of their letters, and the text is rewritten with the label's
    // own spelling even when the answer is no: "peak" is refused as a reference to itself but
    // comes back as "Peak". An unknown name stays as it was typed. In the last row Break would do
    // no harm, yet it is refused because Loop1 already forms a loop with Loop2.
    const Case cases[] = {
        {"a number", L"Peak", L"12.5", true, L"12.5"},
        {"not set", L"Peak", L"", true, L""},
        {"another coefficient", L"Peak", L"Break", true, L"Break"},
        {"another coefficient in other letters", L"Peak", L"bREAK", true, L"Break"},
        {"itself", L"Peak", L"peak", false, L"Peak"},
        {"unknown", L"Peak", L"Nothing", false, L"Nothing"},
        {"a label the data step lacks", L"Other", L"Break", false, L"Break"},
        {"a coefficient caught in a loop", L"Loop1", L"Break", false, L"Break"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A copy, because the call may rewrite the text it is given and the table is const.
        std::wstring text = test.text;
        EXPECT_EQ(EvaluateDependentCoefficient(test.label, text), test.allowed);
        EXPECT_EQ(text, test.textAfter);
    }
    EXPECT_EQ(findCoefficientByLabel(L"BREAK").get(), dataStep->m_results[1].get());
    EXPECT_EQ(LastSlopeResultLabel(), L"");
}

} // namespace
