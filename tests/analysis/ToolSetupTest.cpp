#include "VisualToolFixture.h"

#include "AnnotationEditingSeams.h"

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

} // namespace
