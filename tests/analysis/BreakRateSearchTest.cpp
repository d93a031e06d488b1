/*
 * Checks the break searches against plain references on random input. Generate makes curves of six
 * shapes, WindowSlopes yields slopes to draw rates from, and LiteralBreakRate gives the window
 * that FindBreakRateWindow must return. A second test compares the load crossing from a start
 * index with the crossing search on a changed copy, and the last runs the whole coefficient. Each
 * test draws from one generator with a fixed seed, so an added draw changes the cases after it.
 */
#include "BreakRateLiteralLoop.h"
#include "BreakRateSearch.h"
#include "BreakSuperCoefficient.h"
#include "CurveStatisticsFixture.h"
#include "LineFit.h"
#include "RunAxisSeriesCache.h"

#include <cmath>
#include <random>

namespace {

// The fitted slope of every window, to draw rates from that sit exactly on a window's slope.
std::vector<double> WindowSlopes(const CurveSeries& points, std::int32_t length) {
    std::vector<double> slopes;
    std::vector<float> x(static_cast<std::size_t>(length));
    std::vector<float> y(static_cast<std::size_t>(length));
    // Takes in the window that ends on the last point, one start more than LiteralBreakRate tries
    // with the same end: 5 points and length 2 give starts 0 to 3 here, but 0 to 2 there. A rate
    // drawn from that last window may therefore have no match.
    for (std::size_t i = 0; i + static_cast<std::size_t>(length) <= points.size(); ++i) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(length); ++k) {
            x[k] = static_cast<float>(points[i + k].x);
            y[k] = static_cast<float>(points[i + k].y);
        }
        double slope = 0.0;
        double meanX = 0.0;
        double meanY = 0.0;
        // Only falls are kept, with the sign turned, because a rate is compared with the size of a
        // falling slope.
        if (FitLineSlope(length, x.data(), y.data(), slope, meanX, meanY) && slope < 0.0)
            slopes.push_back(-slope);
    }
    return slopes;
}

enum class Shape { Noise, Plateaus, ExactLine, Vertical, FarFromZero, Walk };

// A curve of `count` points: a rise to a top a third of the way, then the shape.
CurveSeries Generate(Shape shape, std::int32_t count, std::mt19937& random) {
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    CurveSeries points;
    const std::int32_t top = count / 3;
    // y and x outlive the iteration: the flats of ExactLine repeat the last y, and Vertical and
    // Walk build on it.
    double y = 0.0;
    double x = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const bool rising = i <= top;
        switch (shape) {
        case Shape::Noise:
            x = i * 0.01;
            y = rising ? i * 0.5 : top * 0.5 - (i - top) * 0.02 + 0.3 * noise(random);
            break;
        case Shape::Plateaus:
            // Steps of flat load, a step down every 40 points; distance always advancing.
            x = i * 0.25;
            // The integer division makes the steps: 39 samples past the top still give 0, and 40
            // give 1, a load of top - 5.
            y = rising ? i : top - 5.0 * ((i - top) / 40);
            break;
        case Shape::ExactLine:
            // A fall of exactly 4 per distance unit on values a float holds exactly, broken by flats.
            x = i * 0.5;
            // Stretches of 60 samples fall and rest in turn. The fall is computed from the top,
            // not from the held value: 59 samples on, y is top - 118 and stays there, and at 120
            // it jumps to top - 240.
            y = rising ? i : (((i - top) / 60) % 2 == 0 ? top - 2.0 * (i - top) : y);
            break;
        case Shape::Vertical:
            // Distance standing still while the load drops in places.
            x = rising ? i * 0.1 : top * 0.1 + ((i - top) / 25) * 0.1;
            // x moves only once in 25 samples, so a window of 2 or 9 can lie wholly on one x,
            // where no finite slope exists.
            y = rising ? i : y - (uniform(random) < 0.5 ? 0.0 : 3.0) + 0.01 * noise(random);
            break;
        case Shape::FarFromZero:
            // Floats near 12345 are about 0.00098 apart, so the step of 0.001 is hardly more than
            // one float step and the x values of a window are coarsely rounded.
            x = 12345.678 + i * 1e-3;
            y = 5000.0 + (rising ? i * 0.01 : top * 0.01 - (i - top) * 0.004) + 1e-3 * noise(random);
            break;
        case Shape::Walk:
            x += uniform(random) * 0.02;
            y += rising ? uniform(random) : noise(random);
            break;
        }
        points.push_back({x, y});
    }
    return points;
}

TEST(BreakRateSearch, FindsTheWindowEveryWindowsFitFinds) {
    std::mt19937 random(20261215);
    const Shape shapes[] = {Shape::Noise, Shape::Plateaus, Shape::ExactLine, Shape::Vertical, Shape::FarFromZero,
                            Shape::Walk};
    std::int32_t found = 0;
    std::int32_t cases = 0;
    for (const Shape shape : shapes) {
        for (const std::int32_t length : {9, 100, 2, 37}) {
            for (std::int32_t round = 0; round < 6; ++round) {
                // At least four window lengths of points, with first at most count / 3, leave
                // window starts to try: with length 100 and 400 points the starts run up to 299
                // and first is at most 133.
                const std::int32_t count = length * 4 + static_cast<std::int32_t>(random() % 600);
                const CurveSeries points = Generate(shape, count, random);
                const std::vector<double> slopes = WindowSlopes(points, length);
                // Rates: none, a window's own slope exactly, just above and below it, and one no window reaches.
                std::vector<double> rates{0.0, -1.0, 1e6, 1e13};
                if (!slopes.empty()) {
                    const double picked = slopes[random() % slopes.size()];
                    rates.push_back(picked);
                    // One double step above the picked slope, which that window no longer meets;
                    // the rate just below must still accept it.
                    rates.push_back(std::nextafter(picked, 1e300));
                    rates.push_back(picked * (1.0 - 1e-9));
                }
                if (shape == Shape::ExactLine)
                    rates.push_back(4.0);
                const std::int32_t first = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(count / 3 + 1));
                for (const double rate : rates) {
                    SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " window " << length
                                                    << " points " << count << " rate " << rate);
                    const LiteralBreak expected = LiteralBreakRate(points, first, count, length, rate);
                    // The search takes the end of the window starts, count - length, where the
                    // loop takes the end of the points.
                    EXPECT_EQ(FindBreakRateWindow(points, first, count - length, length, rate), expected.window);
                    found += expected.window >= 0 ? 1 : 0;
                    ++cases;
                }
            }
        }
    }
    // The cases hold both outcomes in number.
    EXPECT_GT(found, cases / 5);
    EXPECT_GT(cases - found, cases / 5);
}

// The break drop's crossing from the maximum on, against the crossing search on the copy whose samples
// before the maximum are the maximum's own.
TEST(BreakDropCrossing, IsTheSearchOnTheCopyOfTheRun) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> step(-3, 3);
    std::int32_t crossed = 0;
    for (std::int32_t round = 0; round < 300; ++round) {
        std::vector<SampleValues> values;
        float load = 0.0f;
        const std::int32_t count = 2 + static_cast<std::int32_t>(random() % 200);
        for (std::int32_t i = 0; i < count; ++i) {
            // Steps of whole and of odd sizes, so that equal neighbours and exact hits both occur.
            load += round % 2 == 0 ? static_cast<float>(step(random)) : static_cast<float>(step(random)) * 0.37f;
            values.push_back({1, i, load, 0.0f, 0.0f, 0.0f});
        }
        const CoefficientSampleList samples = MakeSamples(values);
        const std::int32_t first = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(count));
        // The stretch before first repeats the sample at first, so loads from before it cannot
        // produce a crossing in the copy.
        CoefficientSampleList copy(samples.size(), samples[static_cast<std::size_t>(first)]);
        std::copy(samples.begin() + first, samples.end(), copy.begin() + first);
        // Drawn from the whole run, so the load may occur only before first. In rounds divisible
        // by 6 the steps are whole and the added 0.5 puts the target between loads, with no exact
        // hit.
        const float target = values[random() % values.size()].l + (round % 3 == 0 ? 0.5f : 0.0f);
        double expected = 0.0;
        double index = 0.0;
        const bool found = RunFindCrossing(copy, 2, target, expected);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(FindLoadCrossingFrom(samples, first, target, index), found);
        // Compared also when nothing is found, so both must leave the same index behind.
        EXPECT_EQ(index, expected);
        crossed += found ? 1 : 0;
    }
    EXPECT_GT(crossed, 100);
    EXPECT_LT(crossed, 290);
}

using BreakRateCoefficientTest = CurveStatisticsTest;

// The coefficient on generated runs gives the index, value text and positions of the loop as written.
TEST_F(BreakRateCoefficientTest, ReportsWhatTheLoopAsWrittenReports) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (std::int32_t round = 0; round < 24; ++round) {
        // Length and result type both follow round % 3 and direction follows round % 4, so the 24
        // rounds run the 12 combinations twice.
        const std::int32_t length = round % 3 == 0 ? 9 : round % 3 == 1 ? 100 : 0;
        const std::int32_t direction = round % 4 < 2 ? 1 : -1;
        const std::int32_t resultType = 1 + round % 3;
        const std::int32_t count = 400 + static_cast<std::int32_t>(random() % 800);
        const std::int32_t top = count / 3;
        std::vector<SampleValues> values;
        for (std::int32_t i = 0; i < count; ++i) {
            const float load = i <= top ? static_cast<float>(i) : top - 0.05f * (i - top) + 0.2f * noise(random);
            values.push_back({1, 10 * i, direction * load, direction * 0.01f * i, 0.0f, 0.0f});
        }
        m_run->samples() = MakeSamples(values);
        m_queries.m_direction = direction;
        // The same run gets new samples each round, so series cached from the former round must
        // go.
        RunAxisSeriesCache::instance().clear();

        CurveSeries points;
        ASSERT_TRUE(BuildAxisSeries(1, m_run->samples(), points, direction, {}));
        const std::int32_t window = length == 0 ? 9 : length;
        const std::vector<double> slopes = WindowSlopes(points, window);
        const double rate = slopes.empty() ? 1.0 : slopes[random() % slopes.size()];
        const std::int32_t end = count - 1 - static_cast<std::int32_t>(random() % 50);

        BreakSuperCoefficient coefficient(1, resultType, L"BreakRateAlgorithm");
        coefficient.setDropRate(rate);
        coefficient.setLegLengthSamples(length);
        scope(coefficient, 0, end);
        compute(coefficient);

        SCOPED_TRACE(testing::Message() << "round " << round << " rate " << rate);
        std::int32_t peak = 0;
        // The sample at end is left out, and the strict comparison keeps the first of equal
        // maxima.
        for (std::int32_t i = 1; i < end; ++i)
            if (points[static_cast<std::size_t>(i)].y > points[static_cast<std::size_t>(peak)].y)
                peak = i;
        const LiteralBreak expected = LiteralBreakRate(points, peak, end, window, rate);
        ASSERT_TRUE(expected.examined);
        EXPECT_EQ(coefficient.getResultPosition().x, expected.meanX);
        EXPECT_EQ(coefficient.getResultPosition().y, expected.meanY);
        ASSERT_EQ(hasResult(coefficient), expected.window >= 0);
        if (expected.window < 0)
            continue;
        // Half rounds down: window 9 adds 4, window 100 adds 50.
        const std::int32_t centre = expected.window + window / 2;
        EXPECT_EQ(coefficient.getResultIndex(), centre);
        const SeriesPoint& point = points[static_cast<std::size_t>(centre)];
        const double value = resultType == 1 ? point.y : resultType == 2 ? point.x : 0.01 * centre;
        CoefficientField text(L"SuperCoefBreakRate", kUnsetValueText, 1, ZendalDataNumber4(10), resultType, 0);
        text.setDouble(value);
        if (resultType == 3) {
            EXPECT_NEAR(coefficient.valueHolder()->toDouble(), value, 1e-12);
        } else {
            EXPECT_EQ(valueText(coefficient), text.toWideString());
        }
    }
}

} // namespace
