/*
 * Checks how the load peaks and valleys of a sampled run are picked, counted and averaged, with
 * the expected numbers held in tables. A test sets sensitivity, number and scope on a coefficient
 * and then calls compute, which leaves a value, a result index, a band and two span lists to read.
 * The fixture's run has peaks 10, 20, 15, 30, 25 at samples 4, 12, 20, 28, 36 and valleys 2, 5, 1,
 * 8 at samples 8, 16, 24, 32. Changing the fixture's samples therefore shifts the expected numbers
 * here.
 */
#include "CurveAnalysisFixture.h"
#include "PeakValleySuperCoefficient.h"

#include <memory>

namespace {

// Returns the base type so that one table can mix both classes and put them through the same
// calls. The first constructor argument stays 1; only the result type and the algorithm vary.
std::unique_ptr<PeakOrValleySuperCoefficient> MakePeakOrValley(bool valleys, std::int32_t resultType,
                                                               const wchar_t* algorithm) {
    if (valleys)
        return std::make_unique<ValleySuperCoefficient>(1, resultType, algorithm);
    return std::make_unique<PeakSuperCoefficient>(1, resultType, algorithm);
}

// The first working list holds the first sample of each span found and the second list the last
// one, so entry i of both describes the same peak or valley.
std::vector<double> Starts(const KvCoefficient& coefficient) {
    return coefficient.firstWorkingList();
}

std::vector<double> Ends(const KvCoefficient& coefficient) {
    return coefficient.secondWorkingList();
}

using PeakValleyCoefficientTest = CurveAnalysisTest;

// Number 2 over the scope 0 to 40 gives the peak 20 at sample 12, while -2 counts back from the
// scope's end and gives 30 at sample 28. Number 0, or a number larger than the peaks in the scope,
// gives no result.
TEST_F(PeakValleyCoefficientTest, NumberedPeaksAndValleysCountFromEitherEndOfTheScope) {
    struct Case {
        const char* name;
        bool valleys;
        double first;
        double last;
        std::int32_t number;
        // Picks the quantity read at the sample found: 1 the load, 2 the distance, 3 the time. The
        // second peak, at sample 12, thus reads 20.0, 6.0 or 1.2.
        std::int32_t resultType;
        // When false, the loop skips value and index, so the zeros in those rows are not compared.
        bool found;
        double value;
        double index;
    };
    // A scope from 10 still has the peak at sample 12 as its first, so number 2 is 15 at sample
    // 20. A scope from 11 starts on the rise just before that peak, which is then passed over, and
    // number 1 is already 15.
    const Case cases[] = {
        {"first peak", false, 0, 40, 1, 1, true, 10.0, 4},
        {"second peak", false, 0, 40, 2, 1, true, 20.0, 12},
        {"last peak", false, 0, 40, -1, 1, true, 25.0, 36},
        {"one before the last peak", false, 0, 40, -2, 1, true, 30.0, 28},
        {"last peak of a first-half scope", false, 0, 16, -1, 1, true, 20.0, 12},
        {"one before it", false, 0, 16, -2, 1, true, 10.0, 4},
        {"peak number 0", false, 0, 40, 0, 1, false, 0, 0},
        {"more than there are", false, 0, 40, 6, 1, false, 0, 0},
        {"more than the scope holds", false, 0, 16, 3, 1, false, 0, 0},
        {"distance at the second peak", false, 0, 40, 2, 2, true, 6.0, 12},
        {"time at the second peak", false, 0, 40, 2, 3, true, 1.2, 12},
        {"a peak inside a later scope", false, 10, 30, 2, 1, true, 15.0, 20},
        {"a rise from the scope start itself is passed over", false, 11, 30, 1, 1, true, 15.0, 20},
        {"first valley", true, 0, 40, 1, 1, true, 2.0, 8},
        {"second valley", true, 0, 40, 2, 1, true, 5.0, 16},
        {"last valley", true, 0, 40, -1, 1, true, 8.0, 32},
        {"one before the last valley", true, 0, 40, -2, 1, true, 1.0, 24},
        {"last valley of a first-half scope", true, 0, 20, -1, 1, true, 5.0, 16},
        {"one before it", true, 0, 20, -2, 1, true, 2.0, 8},
        {"valley number 0", true, 0, 40, 0, 1, false, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto coefficient = MakePeakOrValley(test.valleys, test.resultType, L"NumberedAlgorithm");
        coefficient->setSensitivity(10.0);
        coefficient->setIndexConstraint(test.number);
        scope(*coefficient, test.first, test.last);
        compute(*coefficient);
        EXPECT_EQ(coefficient->getRunId(), m_run->runId()) << "the run is kept even without a result";
        // ASSERT leaves the whole test at the first row that disagrees, so the rows after it do
        // not run; the trace tells which row it was.
        ASSERT_EQ(hasResult(*coefficient), test.found);
        if (!test.found)
            continue;
        EXPECT_NEAR(coefficient->valueHolder()->toDouble(), test.value, 1e-9);
        EXPECT_EQ(coefficient->getResultIndex(), test.index);
        ASSERT_FALSE(Starts(*coefficient).empty());
    }
}

// The lists hold the peaks the search had to visit. Number 2 stops after two spans, and -2 leaves
// the last two, in ascending sample order although they are counted from the end. The other
// algorithms visit all five.
TEST_F(PeakValleyCoefficientTest, BandsAndSpansMarkThePeaksFound) {
    struct Case {
        const char* name;
        const wchar_t* algorithm;
        std::int32_t number;
        // Null leaves the value text unchecked; only the count row compares it.
        const wchar_t* value;
        double index;
        // The band is the chosen peak's own span for a single peak, such as 3 to 5 around sample
        // 4. For the average it runs from the first start to the last end, 3 to 36, and for the
        // count both ends are -1.
        double bandStart;
        double bandEnd;
        std::vector<double> starts;
        std::vector<double> ends;
    };
    const Case cases[] = {
        {"second peak", L"NumberedAlgorithm", 2, nullptr, 12, 12, 12, {3, 12}, {5, 12}},
        {"one before the last", L"NumberedAlgorithm", -2, nullptr, 28, 28, 28, {28, 36}, {28, 36}},
        {"lowest peak", L"MinimumAlgorithm", 1, nullptr, 4, 3, 5, {3, 12, 19, 28, 36}, {5, 12, 20, 28, 36}},
        {"count", L"CountAlgorithm", 1, L"5", 28, -1, -1, {3, 12, 19, 28, 36}, {5, 12, 20, 28, 36}},
        {"average", L"AverageAlgorithm", 1, nullptr, 0, 3, 36, {3, 12, 19, 28, 36}, {5, 12, 20, 28, 36}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PeakSuperCoefficient coefficient(1, 1, test.algorithm);
        coefficient.setSensitivity(10.0);
        coefficient.setIndexConstraint(test.number);
        scope(coefficient, 0, 40);
        compute(coefficient);
        ASSERT_TRUE(hasResult(coefficient));
        if (test.value) {
            EXPECT_EQ(coefficient.valueHolder()->toWideString(), test.value);
        }
        EXPECT_EQ(coefficient.getResultIndex(), test.index);
        EXPECT_EQ(coefficient.getStartResultIndex(), test.bandStart);
        EXPECT_EQ(coefficient.getEndResultIndex(), test.bandEnd);
        EXPECT_EQ(Starts(coefficient), test.starts);
        EXPECT_EQ(Ends(coefficient), test.ends);
    }
}

// The averages are (10 + 20 + 15 + 30 + 25) / 5 = 20 and (2 + 5 + 1 + 8) / 4 = 4, with result
// index 0. A count does carry an index: that of the highest peak, 28, or of the lowest valley, 24.
TEST_F(PeakValleyCoefficientTest, ExtremeCountAndAverageOverTheScope) {
    struct Case {
        const char* name;
        bool valleys;
        const wchar_t* algorithm;
        double value;
        double index;
    };
    const Case cases[] = {
        {"lowest peak", false, L"MinimumAlgorithm", 10.0, 4},  {"peak count", false, L"CountAlgorithm", 5.0, 28},
        {"peak average", false, L"AverageAlgorithm", 20.0, 0}, {"highest valley", true, L"MaximumAlgorithm", 8.0, 32},
        {"valley count", true, L"CountAlgorithm", 4.0, 24},    {"valley average", true, L"AverageAlgorithm", 4.0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto coefficient = MakePeakOrValley(test.valleys, 1, test.algorithm);
        coefficient->setSensitivity(10.0);
        scope(*coefficient, 0, 40);
        compute(*coefficient);
        EXPECT_NEAR(coefficient->valueHolder()->toDouble(), test.value, 1e-9);
        EXPECT_EQ(coefficient->getResultIndex(), test.index);

        // Computing the same object again shows that the earlier result does not survive: a count
        // turns to 0, the other algorithms go back to the unset text.
        coefficient->setSensitivity(0.0);
        compute(*coefficient);
        // Wrapped in a wstring so that characters are compared; == on two wide character pointers
        // would compare addresses.
        const bool isCount = std::wstring(test.algorithm) == L"CountAlgorithm";
        EXPECT_EQ(coefficient->valueHolder()->toWideString(), isCount ? L"0" : kUnsetValueText)
            << "sensitivity 0 finds nothing";
    }
}

TEST_F(PeakValleyCoefficientTest, CompressionSearchesTheNegatedLoadsAndReportsThemAsHeld) {
    makeSamples(-1.0f);
    // The sign of the samples and the direction have to change together. The peak held as -20 at
    // sample 12 then counts as the second peak, and its value is reported with the sign it has in
    // the samples.
    m_queries.m_direction = -1;
    PeakSuperCoefficient numbered(1, 1, L"NumberedAlgorithm");
    numbered.setSensitivity(10.0);
    numbered.setIndexConstraint(2);
    scope(numbered, 0, 40);
    compute(numbered);
    EXPECT_NEAR(numbered.valueHolder()->toDouble(), -20.0, 1e-9);
    EXPECT_EQ(numbered.getResultIndex(), 12);

    ValleySuperCoefficient highest(1, 1, L"MaximumAlgorithm");
    highest.setSensitivity(10.0);
    scope(highest, 0, 40);
    compute(highest);
    EXPECT_NEAR(highest.valueHolder()->toDouble(), -8.0, 1e-9);
}

TEST_F(PeakValleyCoefficientTest, UnknownAlgorithmLeavesNoResultScopesOrLimits) {
    for (const bool valleys : {false, true}) {
        SCOPED_TRACE(valleys ? "valley" : "peak");
        const auto coefficient = MakePeakOrValley(valleys, 1, L"NumberedAlgorithm");
        coefficient->setSensitivity(10.0);
        scope(*coefficient, 0, 40);
        compute(*coefficient);
        // Result and limits must exist at this point, or the zeros checked after the second
        // compute would prove nothing.
        ASSERT_TRUE(hasResult(*coefficient));
        ASSERT_EQ(coefficient->toleranceCount(), 2);
        // Differs from the known name only in the case of its first letter, so names have to match
        // exactly.
        coefficient->setAlgorithmName(L"numberedAlgorithm");
        compute(*coefficient);
        EXPECT_FALSE(hasResult(*coefficient));
        EXPECT_EQ(coefficient->scopeCount(), 0);
        EXPECT_EQ(coefficient->toleranceCount(), 0);
    }
}

TEST_F(PeakValleyCoefficientTest, SetupNamesTheResultByAlgorithm) {
    struct Case {
        bool valleys;
        const wchar_t* algorithm;
        const wchar_t* id;
        std::int32_t resultType;
        std::int32_t tolerances;
        bool aggregate;
    };
    // MaximumAlgorithm belongs to the valleys: a peak built with it keeps its id, result type and
    // two scopes but gets no limits. The counts turn the requested result type 2 into 8.
    const Case cases[] = {
        {false, L"NumberedAlgorithm", L"SuperCoefPeak", 2, 2, false},
        {false, L"MinimumAlgorithm", L"SuperCoefPeak", 2, 2, false},
        {false, L"CountAlgorithm", L"SuperCoefCountPeaks", 8, 2, true},
        {false, L"AverageAlgorithm", L"SuperCoefAveragePeaks", 2, 2, true},
        {false, L"MaximumAlgorithm", L"SuperCoefPeak", 2, 0, false},
        {true, L"MaximumAlgorithm", L"SuperCoefValley", 2, 2, false},
        {true, L"CountAlgorithm", L"SuperCoefCountValleys", 8, 2, true},
        {true, L"AverageAlgorithm", L"SuperCoefAverageValleys", 2, 2, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.valleys << " " << Vantrel::Text::ToUtf8(test.algorithm));
        const auto coefficient = MakePeakOrValley(test.valleys, 2, test.algorithm);
        EXPECT_EQ(coefficient->getCoefficientId().text(), test.id);
        EXPECT_EQ(coefficient->valueHolder()->key().text(), test.id);
        EXPECT_EQ(coefficient->valueHolder()->textType(), test.resultType);
        EXPECT_EQ(coefficient->resultType(), test.resultType);
        EXPECT_EQ(coefficient->toleranceCount(), test.tolerances);
        EXPECT_EQ(coefficient->isAggregateResult(), test.aggregate);
        EXPECT_EQ(coefficient->getGroupTypeId(), test.valleys ? L"TbValley" : L"TbPeak");
        EXPECT_EQ(coefficient->getInputAxisType(), 1);
        EXPECT_EQ(coefficient->scopeCount(), 2);
    }
    const PeakSuperCoefficient peak;
    // The order is part of this check. The valley's list begins with MaximumAlgorithm where the
    // peak's begins with MinimumAlgorithm.
    EXPECT_EQ(peak.algorithmNames(), (std::vector<std::wstring>{L"MinimumAlgorithm", L"NumberedAlgorithm",
                                                                 L"CountAlgorithm", L"AverageAlgorithm"}));
    EXPECT_EQ(ValleySuperCoefficient().algorithmNames().front(), L"MaximumAlgorithm");
    EXPECT_EQ(peak.className(), L"PeakSuperCoefficient");
    // The unique_ptr takes over the pointer that clone returns and deletes it; the class name
    // shows that a copy held through the base type is still a valley.
    EXPECT_EQ(std::unique_ptr<KvCoefficient>(ValleySuperCoefficient().clone())->className(), L"ValleySuperCoefficient");
    // A load peak shows on the graphs with load upwards, never on the mass graphs.
    PeakSuperCoefficient load(1, 1, L"NumberedAlgorithm");
    EXPECT_TRUE(load.showsInBodyPasses(1));
    EXPECT_TRUE(load.showsInBodyPasses(2));
    EXPECT_FALSE(load.showsInBodyPasses(0));
    EXPECT_FALSE(load.showsInBoxPasses(2)) << "no result yet";
    EXPECT_FALSE(PeakSuperCoefficient(35, 35, L"NumberedAlgorithm").showsInMarkerPasses(6));
}

} // namespace
