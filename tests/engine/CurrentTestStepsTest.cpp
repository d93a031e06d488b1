/*
 * Builds small tests in the global gKvTestPtr and checks the code that searches their steps: the
 * geometry queries, and the relabelling of results when a variable is renamed. The steps and
 * coefficients here return a chosen stored type name from className(), since that name decides
 * which of them count. The fixture installs its CurrentTestQueries as the CoefficientTestContext
 * for the length of each test.
 */
#include "CoefficientDisplayUnits.h"
#include "CurrentTestQueries.h"
#include "KvTest.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step of a given stored type whose specimen answers are set by the test.
class GeometryStep : public KvTestStep {
public:
    explicit GeometryStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }
    // Answers true only without overrides, so a query that passed some along would fail the
    // checks.
    bool hasCrossSection(const ShapeValues& overrides) const override {
        return overrides.empty() && crossSection;
    }
    bool hasGaugeLength(const ShapeValues& overrides) const override { return overrides.empty() && gauge; }
    bool collectShapeGeometry(ShapeValues&) const override { return shape; }
    bool crossSection = true;
    bool gauge = true;
    bool shape = true;

private:
    std::wstring m_type;
};

class DataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    // Points at the member itself, so coefficients put into results after the step has joined the
    // test are still found.
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
    std::vector<KvCoefficientPtr> results;
};

// A coefficient that answers with a stored class name, labelled and holding a value.
class Named : public KvCoefficient {
public:
    Named(std::wstring className, const std::wstring& label, const std::wstring& value = L"")
        : m_className(std::move(className)) {
        setLabel(label);
        // The tests read and change the value through this field, so it is put in place at
        // construction.
        setValueHolder(MakeCounted<CoefficientField>(L"CoefValue", value, 16, ZendalDataNumber4(20), 0, 0));
    }
    std::wstring className() const override { return m_className; }

private:
    std::wstring m_className;
};

class CurrentTestStepsTest : public ::testing::Test {
protected:
    // The pointer is global and outlives the fixture. Both tests begin with checks that need it to
    // be empty.
    void TearDown() override { gKvTestPtr.reset(); }

    CurrentTestQueries m_queries;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useQueries{&m_queries};
};

} // namespace

TEST_F(CurrentTestStepsTest, TheFirstSampleStepAnswersForTheGeometry) {
    EXPECT_FALSE(CurrentTestHasSampleGeometry()) << "no test";
    gKvTestPtr = KvTestPtr(new KvTest);
    // All three answers of this step are true by default, so the false results below come from its
    // type name alone.
    auto other = SmartCountedPtr<GeometryStep>(new GeometryStep(L"KvPreTestStep"));
    gKvTestPtr->steps().push_back(other);
    EXPECT_FALSE(CurrentTestHasCrossSection()) << "no sample step";
    EXPECT_FALSE(m_queries.sampleStepHasShapeGeometry());

    auto sample = SmartCountedPtr<GeometryStep>(new GeometryStep(L"KvSampleStep"));
    // This step keeps all its answers at true. When the first sample step says false and the query
    // does too, the second was not consulted.
    auto second = SmartCountedPtr<GeometryStep>(new GeometryStep(L"KvSampleStep"));
    gKvTestPtr->steps().push_back(sample);
    gKvTestPtr->steps().push_back(second);
    struct Case {
        bool crossSection, gauge, shape;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, true}}) {
        sample->crossSection = c.crossSection;
        sample->gauge = c.gauge;
        sample->shape = c.shape;
        EXPECT_EQ(CurrentTestHasCrossSection(), c.crossSection);
        EXPECT_EQ(CurrentTestHasGaugeLength(), c.gauge);
        // Both the cross-section and the gauge length are needed, and shape geometry does not
        // stand in for either: the third row has a shape and still expects false.
        EXPECT_EQ(CurrentTestHasSampleGeometry(), c.crossSection && c.gauge);
        EXPECT_EQ(m_queries.sampleStepHasShapeGeometry(), c.shape);
    }
}

TEST_F(CurrentTestStepsTest, RenamingAVariableRelabelsTheCalculatedResultsNamedAfterIt) {
    Named variable(L"KvVariableNameCoefficient", L"Variable", L"X");
    variable.setValueText(L"Y");
    EXPECT_EQ(variable.valueHolder()->toWideString(), L"Y") << "without a test only the value changes";

    gKvTestPtr = KvTestPtr(new KvTest);
    auto data = SmartCountedPtr<DataStep>(new DataStep);
    gKvTestPtr->steps().push_back(data);
    const KvCoefficientPtr calcY = MakeCounted<Named>(L"KvCalcDiscoveredCoefficient", L"Y");
    // "Yes" begins with the variable's text "Y", so it shows that the whole label has to match.
    const KvCoefficientPtr calcOther = MakeCounted<Named>(L"KvCalcDiscoveredCoefficient", L"Yes");
    const KvCoefficientPtr peakY = MakeCounted<Named>(L"PeakSuperCoefficient", L"Y");
    data->results = {calcY, calcOther, peakY};

    // The variable already holds "Y" from the call made before there was a test, so old and new
    // text are equal.
    variable.setValueText(L"Y");
    EXPECT_EQ(calcY->label(), L"Y") << "the same text relabels nothing";
    // Results are matched by the variable's old text, "Y", and take the new one as their label.
    variable.setValueText(L"Z");
    EXPECT_EQ(calcY->label(), L"Z");
    EXPECT_EQ(calcOther->label(), L"Yes");
    EXPECT_EQ(peakY->label(), L"Y") << "only calculated results";

    // It holds "Z", the label calcY has by now, so a rename that ignored the type would change
    // calcY to "W".
    Named notAVariable(L"KvFieldNameCoefficient", L"Field", L"Z");
    notAVariable.setValueText(L"W");
    EXPECT_EQ(calcY->label(), L"Z") << "only a variable name renames";
}
