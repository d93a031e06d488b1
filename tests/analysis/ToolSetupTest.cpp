#include "VisualToolFixture.h"

#include "AnnotationEditingSeams.h"
#include "BreakSuperCoefficient.h"
#include "FormulaSuperCoefficient.h"
#include "MarkupTextSuperCoefficient.h"
#include "MinMaxSuperCoefficient.h"
#include "PeakValleySuperCoefficient.h"
#include "PointSuperCoefficient.h"
#include "SlopeSuperCoefficient.h"
#include "ZendiTextManager.h"

namespace {

TEST_F(ToolTest, WithoutATestTheRoutinesGiveTheirDefaults) {
    gKvTestPtr.reset();
    EXPECT_EQ(FirstStepNumberText(), L"1");
    EXPECT_EQ(CurrentTestStepCount(), 0);
    EXPECT_EQ(LastStepNumberText(), L"0");
    EXPECT_TRUE(CanEditCurrentTest());
    EXPECT_EQ(LoadInputAxisKind(), 1);
    EXPECT_EQ(DistanceInputAxisKind(), 2);
    EXPECT_EQ(TimeInputAxisKind(), 3);
}

// A sample step whose cross-section and gauge length are set or not.
class GeometryQueries : public DirectedQueries {
public:
    bool sampleStepHasCrossSection() const override { return m_geometry; }
    bool sampleStepHasGaugeLength() const override { return m_geometry; }
    bool m_geometry = false;
};

TEST_F(ToolTest, TheTestGivesTheStepCountAndTheSampleKinds) {
    EXPECT_EQ(CurrentTestStepCount(), 6);
    EXPECT_EQ(LastStepNumberText(), L"6");
    GeometryQueries queries;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useQueries(&queries);
    EXPECT_EQ(LoadInputAxisKind(), 1);
    EXPECT_EQ(DistanceInputAxisKind(), 2);
    queries.m_geometry = true;
    EXPECT_EQ(LoadInputAxisKind(), 4);
    EXPECT_EQ(DistanceInputAxisKind(), 5);
    EXPECT_EQ(TimeInputAxisKind(), 3);
}

TEST_F(ToolTest, ATestTheUserMayNotChangeRefusesSilently) {
    InstallCheckTestEditAllowed([](const KvTestPtr&, bool report) { return report; });
    EXPECT_FALSE(CanEditCurrentTest());
    EXPECT_TRUE(m_poster.m_messages.empty());
    InstallCheckTestEditAllowed(nullptr);
    EXPECT_TRUE(CanEditCurrentTest());
}

TEST_F(ToolTest, AddingToTheDataStepComputesOnTheSelectedRun) {
    auto coefficient = MakeCounted<PointResult>(L"N", -1.0, kDistanceKind, &m_computed);
    AddCoefficientToDataStep(coefficient);
    ASSERT_EQ(m_dataStep->results.size(), 1u);
    EXPECT_EQ(m_computed, std::vector<std::wstring>{L"N"});
    gKvTestPtr.reset();
    AddCoefficientToDataStep(coefficient); // nothing to add to, nothing thrown
}

// Without phrase files every phrase reads the same text, so a default label can equal the label its
// coefficient had from its id a moment before and no other result's label is then looked at. Results are
// found by their labels (scope anchors, the evaluation order, exports), so a second tool result of a kind
// must still get a label of its own in the data step.
TEST_F(ToolTest, EachToolResultGetsALabelOfItsOwnInTheDataStepWithoutPhraseFiles) {
    ASSERT_EQ(ZendiTextManager::instance().phraseText(ZendalDataGuid(L"SuperFormula")),
              ZendiTextManager::kTextNotFound)
        << "no phrase file is loaded";
    using Made = KvCoefficientPtr;
    const struct Case {
        const char* name;
        Made (*make)();
    } cases[] = {
        {"slope fit", [] { return Made(new SlopeSuperCoefficient(2, 24, L"SlopeFitAlgorithm")); }},
        {"slope tangent", [] { return Made(new SlopeSuperCoefficient(2, 24, L"SlopeTangentAlgorithm")); }},
        {"formula", [] { return Made(new FormulaSuperCoefficient(1, 1)); }},
        {"markup text", [] { return Made(new MarkupTextSuperCoefficient(1, 1)); }},
        {"break of no known algorithm", [] { return Made(new BreakSuperCoefficient(1, 1, L"None")); }},
        {"point", [] { return Made(new PointSuperCoefficient(2, 1, L"LimitAlgorithm")); }},
        {"minimum", [] { return Made(new MinMaxSuperCoefficient(1, 1, true, L"TbMinMax")); }},
        {"peak", [] { return Made(new PeakSuperCoefficient(1, 1, L"NumberedAlgorithm")); }},
    };
    for (const Case& c : cases) {
        m_dataStep->results.clear();
        std::vector<std::wstring> labels;
        for (int made = 0; made < 3; ++made) {
            const KvCoefficientPtr result = c.make();
            // As a tool adopts it: the input axis set again, then into the data step.
            result->setInputAxisType(result->getInputAxisType());
            AddCoefficientToDataStep(result);
            labels.push_back(result->label());
        }
        ASSERT_EQ(m_dataStep->results.size(), 3u) << c.name;
        EXPECT_EQ(labels[1], labels[0] + L"2") << c.name;
        EXPECT_EQ(labels[2], labels[0] + L"3") << c.name;
        // A default label applied again to a result of the step keeps its number.
        m_dataStep->results[1]->setInputAxisType(m_dataStep->results[1]->getInputAxisType());
        EXPECT_EQ(m_dataStep->results[1]->label(), labels[1]) << c.name;
    }
}

} // namespace
