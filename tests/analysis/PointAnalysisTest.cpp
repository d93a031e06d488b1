/*
 * Checks how points are found on a sampled run: crossings of a bound, the offset yield, meeting
 * points of slope lines and breaches of an envelope. The fixture tests fill m_run with a curve
 * and, where needed, slope results or corners, then set up a PointSuperCoefficient by algorithm
 * name and call compute. Linked slope results are found by their label in the run's coefficients,
 * so they must be there before compute. The two tests on generated data need no fixture: they give
 * the same input to a fast search and a literal one and require equal answers.
 */
#include "CurrentGraphKind.h"
#include "PointLiteralSearches.h"
#include "SampleMaker.h"
#include "SlopePointFixture.h"
#include "SlopeSuperCoefficient.h"

#include <cmath>
#include <random>

namespace {

const std::wstring kLimit = L"LimitAlgorithm";
const std::wstring kOffsetYield = L"OffsetYieldAlgorithm";
const std::wstring kSlopeIntersection = L"SlopeIntersection";
const std::wstring kLineIntersection = L"LineIntersection";
const std::wstring kEnvelope = L"EnvelopeAlgorithm";

struct LimitCase {
    const char* name;
    // Bound kind and value, or an anchor at a sample when the kind is 0.
    std::int32_t kind;
    // A load for kind 1 and a time for kind 3; with kind 0 it is a sample index that serves as
    // both ends of the scope.
    double bound;
    std::int32_t constraint;
    std::int32_t resultType;
    bool found;
    double index;
    double value;
    // compute can write the crossing number back: a time bound asked for its third crossing ends
    // with 1, as time passes a bound once.
    std::int32_t constraintAfter;
};

// On the fixture's run: the load rises 2..20 over samples 8..12 and falls 20..5 over 12..16.
TEST_F(SlopePointTest, LimitAtTheNthCrossingOfItsBound) {
    // The rise is 4.5 a sample, so the load is 11 at sample 10 and meets 12 after another 1 / 4.5.
    // The fall is 3.75 a sample, so it is 12.5 at sample 14 and meets 12 after another 0.5 / 3.75.
    // Distance grows by 0.5 a sample, which gives the factor in the first row.
    const LimitCase cases[] = {
        {"first crossing of a load", 1, 12.0, 1, 2, true, 10.0 + 1.0 / 4.5, 0.5 * (10.0 + 1.0 / 4.5), 1},
        {"second crossing of a load", 1, 12.0, 2, 1, true, 14.0 + 0.5 / 3.75, 12.0, 2},
        {"the last sample with the second crossing", 0, 40.0, 2, 2, false, 40.0, 0.0, 2},
        {"the last sample with the first crossing", 0, 40.0, 1, 2, true, 40.0, 20.0, 1},
        {"a time bound counts its first crossing", 3, 1.45, 3, 3, true, 14.5, 1.45, 1},
        {"no crossing number keeps the scope's place", 0, 7.0, 0, 2, true, 7.0, 3.5, 0},
    };
    for (const LimitCase& row : cases) {
        SCOPED_TRACE(row.name);
        PointSuperCoefficient point(1, row.resultType, kLimit);
        if (row.kind == 0)
            scope(point, row.bound, row.bound);
        else
            bound(point, row.kind, row.bound);
        point.setIndexConstraint(row.constraint);
        compute(point);
        EXPECT_EQ(hasResult(point), row.found);
        // The index is checked without a result too: asking for a second crossing at the last
        // sample finds nothing but still leaves index 40.
        EXPECT_NEAR(point.getResultIndex(), row.index, 1e-4);
        if (row.found) {
            EXPECT_NEAR(value(point), row.value, 1e-4);
        }
        EXPECT_EQ(point.getIndexConstraint(), row.constraintAfter);
    }
}

// A stress-strain run: modulus 200000 to a strain of 0.002, hardening at 2000 to the peak at 0.0035, then
// falling at 20000. Gauge length 50, area 10, 1e-5 strain a sample.
class OffsetYieldTest : public SlopePointTest {
protected:
    static constexpr double kModulus = 200000.0;
    // The pieces join without a step: 200000 x 0.002 = 400 starts the hardening, and 400 + 2000 x
    // 0.0015 = 403 starts the fall.
    static double Stress(double strain) {
        if (strain <= 0.002)
            return kModulus * strain;
        return strain <= 0.0035 ? 400.0 + 2000.0 * (strain - 0.002) : 403.0 - 20000.0 * (strain - 0.0035);
    }
    // This override replaces the base version, so the base set-up has to be called explicitly, and
    // before the curve is laid down.
    void SetUp() override {
        SlopePointTest::SetUp();
        // Distance is strain times the gauge length 50 and load is stress times the area 10. The
        // 600 samples reach a strain of 0.00599, past the yield near 0.00397.
        curve(600, [](std::int32_t i) { return 50.0 * 1e-5 * i; }, [](std::int32_t i) { return 10.0 * Stress(1e-5 * i); });
    }
    // The elastic fit over the first 150 samples, as the run's result "E".
    KvCoefficientPtr elasticFit() {
        KvCoefficientPtr fit = MakeCounted<SlopeSuperCoefficient>(28, 28, L"SlopeFitAlgorithm");
        fit->setLabel(L"E");
        // Sample 150 is a strain of 0.0015, short of the bend at 0.002, so the fit sees only the
        // straight part.
        scope(*fit, 0, 150);
        compute(*fit);
        // A point finds the fit by its label in this list, so elasticFit has to run before a yield
        // linked to it is computed.
        m_run->coefficients().push_back(fit);
        return fit;
    }
    // Only sets the point up; the caller computes it. An offset of 0.2 percent is 0.002 in strain,
    // and result type 4 gives the stress.
    SmartCountedPtr<PointSuperCoefficient> yield(const std::wstring& slopeId) {
        auto point = MakeCounted<PointSuperCoefficient>(28, 4, kOffsetYield);
        point->setSlopeId(slopeId);
        point->setPercentOffsetYield(0.2);
        return point;
    }
};

TEST_F(OffsetYieldTest, MeetsTheExactIntersectionOfTheOffsetLine) {
    const KvCoefficientPtr fit = elasticFit();
    ASSERT_NEAR(fit->valueHolder()->toDouble(), kModulus, 1.0);
    // E (e - 0.002) = 403 - 20000 (e - 0.0035) on the falling branch.
    const double strain = (403.0 + 70.0 + 0.002 * kModulus) / (kModulus + 20000.0);
    // The solved strain is 873 / 220000, about 0.003968. It lies beyond the peak at 0.0035, as the
    // falling branch requires, and gives a stress near 393.6 at index 396.8.
    const auto point = yield(L"E");
    compute(*point);
    ASSERT_TRUE(hasResult(*point));
    EXPECT_NEAR(value(*point), Stress(strain), 0.05);
    EXPECT_NEAR(point->getResultIndex(), strain / 1e-5, 0.05);

    // The line is the fit moved 0.002 in strain.
    const CoefficientPoint mean = fit->getResultPosition();
    EXPECT_NEAR(point->firstValuePair().first, mean.x + 0.002, 1e-12);
    EXPECT_NEAR(point->secondValuePair().second, mean.y + 0.002 * fit->valueHolder()->toDouble(), 1e-6);
    // The point asked about lies 0.004 right of the mean and 0.001 x m above it. A line of slope m
    // climbs that height within 0.001 of strain, which leaves an offset of 0.003, or 0.3 percent.
    const double m = fit->valueHolder()->toDouble();
    EXPECT_NEAR(point->offsetPercentForPoint(m_run->runId(), m_run->samples(), {mean.x + 0.004, mean.y + 0.001 * m}),
                0.3, 1e-9);

    // Without a slope result the linear region of the curve gives the line.
    const auto own = yield(L"");
    compute(*own);
    ASSERT_TRUE(hasResult(*own));
    // Ten times the tolerance used with the fit, because the slope now comes from the linear
    // region found in the curve.
    EXPECT_NEAR(value(*own), Stress(strain), 0.5);
}

struct LinkedSlopeCase {
    const char* name;
    std::wstring valueText;
    double x;
    double y;
    double windowEnd;
    bool found;
    // Null where the row makes no claim about the log.
    const wchar_t* logLine;
};

TEST_F(OffsetYieldTest, LinkedSlopeResultsThatGiveNoYield) {
    const auto own = yield(L"");
    compute(*own);
    // Reference for the last row: a value text beginning with a letter gives no slope, and the
    // point falls back to the line from the curve, with exactly this text as its result.
    const std::wstring fromCurve = own->valueHolder()->toWideString();
    // The last sample is 599, so a window ending at 594 falls within the last 7. The second line
    // has slope 1000 through strain -1: moved by 0.002 it already stands at 998 at strain 0, while
    // the curve tops out at 403, so the curve is never left of it.
    const LinkedSlopeCase cases[] = {
        {"a window ending within the last 7 samples", L"200000.0", 0.001, 200.0, 594, false, nullptr},
        {"a curve never left of the line", L"1000.0", -1.0, 0.0, 10, false, L"    STATUS NOT FOUND\n"},
        {"a value text beginning with a letter", L"E200000", 0.001, 200.0, 10, true, nullptr},
    };
    for (const LinkedSlopeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Lines logged by an earlier row would otherwise satisfy this row's check, and its slope
        // result would still be in the run under the same label.
        m_log.lines.clear();
        m_run->coefficients().clear();
        slopeResult(L"S", 28, row.valueText, row.x, row.y, row.windowEnd);
        const auto point = yield(L"S");
        compute(*point);
        EXPECT_EQ(hasResult(*point), row.found);
        if (row.found) {
            EXPECT_EQ(point->valueHolder()->toWideString(), fromCurve);
        }
        if (row.logLine) {
            EXPECT_TRUE(logged(row.logLine));
        }
    }
}

struct IntersectionCase {
    const char* name;
    std::wstring algorithm;
    double slope;
    // The second slope result (line intersection) or the bound (slope intersection).
    std::int32_t secondKind;
    double second;
    std::int32_t resultType;
    bool found;
    double value;
    // True only for the horizontal slope, which cannot reach the load bound; parallel lines and
    // slopes of different kinds give no result without this log line.
    bool refusedLogged;
};

// The slope results pass through (1, 1) with their slope; the second line of a line intersection
// through (4, 1).
TEST_F(SlopePointTest, IntersectionsOfSlopeLines) {
    // From (1, 1) with slope 2, load 5 is met at distance 1 + 4 / 2 = 3, and distance 4 gives load
    // 1 + 2 x 3 = 7. The two lines meet where 1 + 2 (x - 1) = 1 - (x - 4), at distance 2 and load
    // 3.
    const IntersectionCase cases[] = {
        {"load bound, distance", kSlopeIntersection, 2.0, 1, 5.0, 2, true, 3.0, false},
        {"load bound, load", kSlopeIntersection, 2.0, 1, 5.0, 1, true, 5.0, false},
        {"distance bound, load", kSlopeIntersection, 2.0, 2, 4.0, 1, true, 7.0, false},
        {"horizontal slope and a load bound", kSlopeIntersection, 0.0, 1, 5.0, 2, false, 0.0, true},
        {"two lines, load", kLineIntersection, 2.0, 24, -1.0, 1, true, 3.0, false},
        {"two lines, distance", kLineIntersection, 2.0, 24, -1.0, 2, true, 2.0, false},
        {"parallel lines", kLineIntersection, 2.0, 24, 2.0, 1, false, 0.0, false},
        {"slopes of different kinds", kLineIntersection, 2.0, 29, -1.0, 1, false, 0.0, false},
    };
    for (const IntersectionCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_log.lines.clear();
        m_run->coefficients().clear();
        slopeResult(L"A", 24, FormatWideText(L"%.6f", row.slope), 1.0, 1.0, 10);
        PointSuperCoefficient point(24, row.resultType, row.algorithm);
        point.setSlopeId(L"A");
        // A line intersection takes its second line from another slope result in the run, a slope
        // intersection from the point's own bound.
        if (row.algorithm == kLineIntersection) {
            slopeResult(L"B", row.secondKind, FormatWideText(L"%.6f", row.second), 4.0, 1.0, 10);
            point.setSlopeId2(L"B");
        } else {
            bound(point, row.secondKind, row.second);
        }
        compute(point);
        EXPECT_EQ(hasResult(point), row.found);
        if (row.found) {
            EXPECT_NEAR(value(point), row.value, 1e-9);
        }
        EXPECT_EQ(logged(L"no intersection\n"), row.refusedLogged);
        // The selected run's slope result is of the load/distance rate.
        EXPECT_TRUE(point.showsOnGraphKind(2));
        EXPECT_FALSE(point.showsOnGraphKind(3));
    }
}

struct EnvelopeCase {
    const char* name;
    // Corners at these distances, each with the limits 0 and 20.
    std::vector<double> corners;
    bool push;
    // 1 stands for a limit kept and 0 for one broken; overall is 0 in the rows where the upper
    // limit breaks.
    std::int32_t overall;
    std::int32_t above;
    std::int32_t below;
};

// A load of 10 (compression: -10) along distance 0.5 a sample, but 30 at sample 15 (distance 7.5).
TEST_F(SlopePointTest, EnvelopeFlagsFromTheRunsCorners) {
    // The load of 30 at distance 7.5 exceeds 20 only where corners enclose it: 2 and 10 do, 10 and
    // 15 do not. A single corner spans no segment, so its flags stay 1 although a result exists.
    const EnvelopeCase cases[] = {
        {"one corner", {5.0}, false, 1, 1, 1},
        {"one upper breach between two corners", {2.0, 10.0}, false, 0, 0, 1},
        {"the breach outside the corners", {10.0, 15.0}, false, 1, 1, 1},
        {"compression", {2.0, 10.0}, true, 0, 0, 1},
    };
    for (const EnvelopeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Compression mirrors distance, load and limits together, so the upper limit becomes -20
        // and the load of -30 still breaks it on the upper side.
        const double sign = row.push ? -1.0 : 1.0;
        m_queries.m_direction = row.push ? -1 : 1;
        curve(41, [sign](std::int32_t i) { return sign * 0.5 * i; },
              [sign](std::int32_t i) { return sign * (i == 15 ? 30.0 : 10.0); });
        m_run->coefficients().clear();
        KvCoefficientPtr last;
        for (const double x : row.corners) {
            KvCoefficientPtr corner = MakeCounted<PointSuperCoefficient>(2, 1, kEnvelope);
            bound(*corner, 2, sign * x);
            corner->getTolerance(0)->setDouble(0.0);
            corner->getTolerance(1)->setDouble(sign * 20.0);
            m_run->coefficients().push_back(corner);
            last = corner;
        }
        // Only the last corner is computed, yet the breach between two corners shows in its flags,
        // so all corners have to be in the run before this call.
        compute(*last);
        auto& point = static_cast<PointSuperCoefficient&>(*last);
        ASSERT_TRUE(hasResult(point));
        EXPECT_EQ(point.overallResult(), row.overall);
        EXPECT_EQ(point.limitResult1(), row.above);
        EXPECT_EQ(point.limitResult2(), row.below);
    }
}

TEST_F(SlopePointTest, OffsetYieldOfferedOnlyOnTheStressStrainGraph) {
    PointSuperCoefficient point(24, 1, kLimit);
    EXPECT_EQ(point.algorithmNames(),
              (std::vector<std::wstring>{kLimit, kSlopeIntersection, kEnvelope, kLineIntersection}));
    EXPECT_EQ(point.indexConstraintLabel(), L"SectionFormatPointNumber");
    // An unknown name leaves the point without scopes and limits from construction on; no compute
    // is involved.
    PointSuperCoefficient other(24, 1, L"OtherAlgorithm");
    EXPECT_EQ(other.scopeCount(), 0);
    EXPECT_EQ(other.toleranceCount(), 0);
    EXPECT_EQ(point.scopeCount(), 1);
    EXPECT_EQ(point.toleranceCount(), 2);
}

// Curves rising along a line of slope 100, then bending away with wiggles that cross back over the
// offset line, against offset lines of several offsets and starts.
TEST(OffsetYieldScan, MatchesTheRestartLoopOnGeneratedCurves) {
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::int32_t found = 0;
    for (std::int32_t round = 0; round < 300; ++round) {
        // Between 20 and 319 samples, so the latest start tried below, count - 8, is at least 12.
        const std::int32_t count = 20 + static_cast<std::int32_t>(unit(random) * 300);
        const double knee = unit(random) * 0.5;
        const double wiggle = unit(random) * 8.0;
        CurveSeries series;
        for (std::int32_t i = 0; i < count; ++i) {
            const double x = 1.0 * i / count;
            const double y = x < knee ? 100.0 * x : 100.0 * knee + 5.0 * (x - knee) + wiggle * std::sin(40.0 * x);
            series.push_back({x, y + (unit(random) - 0.5) * 0.2});
        }
        for (const double offset : {0.0, 0.002, 0.05, 0.3}) {
            for (const std::int32_t first : {0, count / 3, count - 8}) {
                // Declared inside the loop so that both flags start false for each comparison and
                // nothing carries over from the previous start.
                bool literalLeft = false;
                bool fastLeft = false;
                const double x0 = offset;
                const std::int32_t literal = LiteralOffsetYieldCrossing(series, first, 100.0, x0, literalLeft);
                const std::int32_t fast = FindOffsetYieldCrossing(series, first, 100.0, x0, fastLeft);
                ASSERT_EQ(fast, literal) << "round " << round << " offset " << offset << " first " << first;
                ASSERT_EQ(fastLeft, literalLeft);
                // A negative index means no crossing. Of the 3600 comparisons more than 100 must
                // find one, or the two searches could agree merely by finding nothing.
                found += fast >= 0;
            }
        }
    }
    EXPECT_GT(found, 100);
}

// Random corners (some on one distance) and samples, some on the corners' distances.
TEST(EnvelopeSegments, MatchTheLinearSearchOnGeneratedRuns) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::int32_t breaches = 0;
    for (std::int32_t round = 0; round < 400; ++round) {
        const bool push = round % 2 == 1;
        const double sign = push ? -1.0 : 1.0;
        std::vector<EnvelopeCorner> corners;
        const std::int32_t cornerCount = 2 + static_cast<std::int32_t>(unit(random) * 6);
        for (std::int32_t k = 0; k < cornerCount; ++k) {
            // About one corner in five repeats the distance of the one before, which produces
            // segments of zero length.
            const double x = unit(random) < 0.2 && !corners.empty() ? corners.back().x : sign * unit(random) * 10.0;
            const double middle = sign * unit(random) * 10.0;
            // The limits lie 3 either side of the middle, upper first as seen in the test
            // direction: in compression a middle of -5 gives -8 and -2.
            corners.push_back({x, middle + sign * 3.0, middle - sign * 3.0});
        }
        // Corners are put in the order the test moves, so distances descend in compression. A
        // stable sort keeps corners on one distance in the order they were generated.
        std::stable_sort(corners.begin(), corners.end(),
                         [push](const EnvelopeCorner& a, const EnvelopeCorner& b) { return push ? a.x > b.x : a.x < b.x; });
        CoefficientSampleList samples;
        for (std::int32_t i = 0; i < 50; ++i) {
            StreamMessagePtr sample = MakeSample();
            const double x = unit(random) < 0.2 ? corners[static_cast<std::size_t>(unit(random) * cornerCount)].x
                                                : sign * unit(random) * 11.0;
            sample->m_d = static_cast<float>(x);
            // Loads reach 14 and distances 11, while limits end at 13 and corners at 10, so
            // samples fall inside, outside and beyond the envelope.
            sample->m_l = static_cast<float>(sign * unit(random) * 14.0);
            samples.push_back(sample);
        }
        // Every third run moves along the distance the way the test moves, as real runs do.
        if (round % 3 == 0)
            std::stable_sort(samples.begin(), samples.end(),
                             [push](const StreamMessagePtr& a, const StreamMessagePtr& b) {
                                 return push ? a->m_d > b->m_d : a->m_d < b->m_d;
                             });
        // Both flags start as kept and each search gets its own pair, so a breach found by one
        // cannot hide that the other missed it.
        std::int32_t fastAbove = 1;
        std::int32_t fastBelow = 1;
        std::int32_t literalAbove = 1;
        std::int32_t literalBelow = 1;
        CheckEnvelope(corners, push, samples, fastAbove, fastBelow);
        LiteralCheckEnvelope(corners, push, samples, literalAbove, literalBelow);
        ASSERT_EQ(fastAbove, literalAbove) << "round " << round;
        ASSERT_EQ(fastBelow, literalBelow) << "round " << round;
        breaches += (fastAbove == 0) + (fastBelow == 0);
    }
    // A round adds at most 2, so 400 rounds give up to 800; the minimum ensures that the agreement
    // covers broken limits and not just flags left at 1.
    EXPECT_GT(breaches, 100);
}

} // namespace
