/*
 * Checks the engine's crossing and largest-load searches against slow reference versions that walk
 * the samples one by one. The fixture generates runs by a random walk, searches each through its
 * own sample list, then grows it and swaps samples, so that anything remembered from earlier
 * searches has to follow the change. Results are compared with exact equality, so reordering the
 * reference arithmetic can make a test fail.
 */
#include "KvRun.h"

#include "RunCurveFixture.h"
#include "SampleMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace {

// The first crossing as the search is defined, sample by sample, without any kept reads.
double LiteralChannel(const CoefficientSampleList& samples, std::int32_t channel, std::size_t i) {
    const StreamMessage& sample = *samples[i];
    switch (channel) {
    case 1:
        return sample.m_fd;
    case 2:
        return sample.m_l;
    case 3:
        return (static_cast<double>(sample.m_ts) - static_cast<double>(samples[0]->m_ts)) / 1000.0;
    default:
        return sample.m_e2;
    }
}

bool LiteralFindCrossing(const CoefficientSampleList& samples, std::int32_t channel, double v,
                         double& index) {
    index = -1.0;
    if ((channel != 1 && channel != 2 && channel != 3 && channel != 7) || samples.empty())
        return false;
    const std::size_t n = samples.size();
    // The last sample is tested first, because the loop leaves out the value at a segment's far
    // end. It wins over earlier crossings: loads 0, 20, 30, 20 searched for 20 give 3, not 1.
    if (v == LiteralChannel(samples, channel, n - 1)) {
        index = static_cast<double>(n - 1);
        return true;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double c = LiteralChannel(samples, channel, i);
        const double a = LiteralChannel(samples, channel, i + 1);
        // The near end is included and the far end is not, so a flat stretch is no crossing and a
        // value on a sample belongs to the segment that leaves it: 5, 10, 15 searched for 10
        // matches at i = 1. A NaN at either end makes both tests false.
        if ((c <= v && v < a) || (a < v && v <= c)) {
            // Ends within 5e-8 give the bare i, which also avoids dividing by almost nothing.
            // Otherwise 10 to 20 at i = 1 searched for 15 gives 0.5 + 1 + 1e-6.
            index = std::fabs(c - a) <= 5e-8 ? static_cast<double>(i)
                                             : (v - c) / (a - c) + static_cast<double>(i) + 1e-6;
            return true;
        }
    }
    return false;
}

// Crossing number n as the search is defined: every crossing of distance, time and mass counts; a load
// crossing counts once the load leaves the band of `noise` around the value on its far side first.
bool LiteralNthCrossing(const CoefficientSampleList& samples, std::int32_t n, std::int32_t channel, double v,
                        double noise, bool armed, double& index) {
    std::vector<std::size_t> counted;
    const std::size_t count = samples.size();
    const auto at = [&](std::size_t i) { return LiteralChannel(samples, channel, i); };
    for (std::size_t i = 0; i + 1 < count;) {
        const double c = at(i);
        const double a = at(i + 1);
        const bool rises = c <= v && v < a;
        const bool falls = a < v && v <= c;
        if (channel != 2) {
            if (rises || falls)
                counted.push_back(i);
            ++i;
            continue;
        }
        // Armed means the next countable crossing is a rise, unarmed a fall. A load beyond the
        // band sets this anew, while one inside it keeps the earlier state, at the start the
        // caller's.
        if (c < v - noise)
            armed = true;
        else if (c > v + noise)
            armed = false;
        if (!(armed ? rises : falls)) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < count && at(j) >= v - noise && at(j) <= v + noise)
            ++j;
        if (j == count)
            break;
        // The load must leave on the side it was heading for. With v = 10 and noise 0.5, armed
        // loads 10, 10.2, 20 count i = 0, but 10, 10.2, 5 do not.
        if ((at(j) > v + noise) == armed)
            counted.push_back(i);
        i = j;
    }
    const std::int64_t total = static_cast<std::int64_t>(counted.size());
    // A negative n counts from the end: with three crossings, -1 becomes 3 and -3 becomes 1, while
    // -4 becomes 0 and is refused.
    const std::int64_t wanted = n > 0 ? n : total + n + 1;
    if (n == 0 || wanted < 1 || wanted > total)
        return false;
    const std::size_t g = counted[static_cast<std::size_t>(wanted - 1)];
    // Unlike the first-crossing search, no 1e-6 is added here, and a refused n leaves index as the
    // caller set it.
    index =
        std::fabs(at(g) - at(g + 1)) <= 5e-8 ? static_cast<double>(g) : (v - at(g)) / (at(g + 1) - at(g)) + g;
    return true;
}

class RunCrossingSearchTest : public RunCurveTest {
protected:
    // A walk with flat stretches and long climbs, so that crossings fall on samples, inside blocks and at
    // their edges; now and then a NaN.
    StreamMessagePtr nextSample(bool withNaN) {
        std::uniform_int_distribution<int> pick(0, 99);
        const int roll = pick(m_random);
        // Half of the rolls, 0 to 19 and 70 to 99, leave the load as it is; the others change it
        // by -1.5 to 2.5, upward on average.
        if (roll < 70)
            m_load += roll < 20 ? 0.0f : static_cast<float>(roll % 9 - 3) * 0.5f;
        m_distance += static_cast<float>(roll % 4) * 0.25f;
        StreamMessagePtr sample = MakeSample();
        sample->m_ts = m_time += roll % 3 == 0 ? 0 : 7;
        // The NaN goes into the sample only; m_load stays a number, or every later load would be
        // NaN too.
        sample->m_l = withNaN && roll == 0 ? std::numeric_limits<float>::quiet_NaN() : m_load;
        sample->m_fd = m_distance;
        sample->m_e2 = static_cast<float>(roll % 5);
        return sample;
    }

    // Searches for values on samples and between them, on every channel, through the run's own list.
    void expectLiteralResults(const KvRun& run) {
        const CoefficientSampleList& samples = run.samples();
        std::uniform_int_distribution<std::size_t> at(0, samples.size() - 1);
        for (int k = 0; k < 40; ++k) {
            const std::int32_t channel = std::array{1, 2, 3, 7}[static_cast<std::size_t>(k % 4)];
            const double onSample = LiteralChannel(samples, channel, at(m_random));
            const double value = k % 3 == 0 ? onSample : onSample + 0.125 * (k % 7 - 3);
            double expected = 0.0;
            double index = 0.0;
            const bool found = LiteralFindCrossing(samples, channel, value, expected);
            ASSERT_EQ(RunFindCrossing(samples, channel, value, index), found)
                << "channel " << channel << ", value " << value << ", " << samples.size() << " samples";
            ASSERT_EQ(index, expected) << "channel " << channel << ", value " << value;
            for (const std::int32_t n : {1, 2, 5, -1, -3}) {
                const bool armed = k % 2 == 0;
                // Both start at the same mark, so the later comparison also proves that a refused
                // search leaves index alone.
                expected = index = -7.0;
                const bool nth =
                    LiteralNthCrossing(samples, n, channel, value, m_sources.m_noise, armed, expected);
                ASSERT_EQ(RunFindNthCrossing(samples, n, channel, value, index, armed ? 1 : 0), nth)
                    << "crossing " << n << ", channel " << channel << ", value " << value;
                ASSERT_EQ(index, expected)
                    << "crossing " << n << ", channel " << channel << ", value " << value;
            }
        }
    }

    // The first largest sign * load over random ranges, as a plain scan in order finds it.
    void expectLiteralPeaks(const KvRun& run) {
        const CoefficientSampleList& samples = run.samples();
        std::uniform_int_distribution<std::int32_t> at(0, static_cast<std::int32_t>(samples.size()) - 1);
        for (int k = 0; k < 40; ++k) {
            const std::int32_t a = at(m_random);
            const std::int32_t b = at(m_random);
            const std::int32_t first = std::min(a, b);
            const std::int32_t end = k % 5 == 0 ? static_cast<std::int32_t>(samples.size()) : std::max(a, b);
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            std::int32_t peak = first;
            double largest = sign * samples[static_cast<std::size_t>(first)]->m_l;
            // The strict comparison keeps the earliest of equal loads; a NaN never replaces the
            // peak, and one at first is never replaced.
            for (std::int32_t i = first + 1; i < end; ++i)
                if (sign * samples[static_cast<std::size_t>(i)]->m_l > largest)
                    largest = sign * samples[static_cast<std::size_t>(i)]->m_l, peak = i;
            ASSERT_EQ(RunFirstLargestLoad(samples, first, end, sign), peak)
                << "from " << first << " to " << end << ", sign " << sign;
        }
    }

    void expectLiteralSearches(const KvRun& run) {
        expectLiteralResults(run);
        expectLiteralPeaks(run);
    }

    std::mt19937 m_random{11};
    float m_load = 0.0f;
    float m_distance = 0.0f;
    std::int32_t m_time = 100;
};

// Runs around the block length and long ones, as made, then grown, then with a sample replaced in the
// middle and at the start: the searches through the kept ranges (first crossing, first largest load) find
// what the literal searches find.
TEST_F(RunCrossingSearchTest, SearchesOfARunsOwnListAreThoseOfTheLiteralSearch) {
    for (const std::size_t count : {1u, 2u, 63u, 64u, 65u, 66u, 129u, 1000u, 5000u}) {
        for (const bool withNaN : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " samples" << (withNaN ? ", with NaN" : ""));
            const KvRunPtr run = MakeCounted<KvRun>();
            gKvTestPtr->runs().push_back(run);
            for (std::size_t i = 0; i < count; ++i)
                run->addSample(nextSample(withNaN));
            expectLiteralSearches(*run);
            for (int i = 0; i < 70; ++i)
                run->addSample(nextSample(withNaN));
            expectLiteralSearches(*run);
            StreamMessagePtr replaced = MakeSample();
            *replaced = *run->samples()[run->samples().size() / 2];
            replaced->m_l += 40.0f;
            replaced->m_fd -= 40.0f;
            run->samples()[run->samples().size() / 2] = replaced;
            expectLiteralSearches(*run);
            StreamMessagePtr first = MakeSample();
            *first = *run->samples().front();
            // Time is measured from the first sample, so moving it back 5000 ms adds 5 s to the
            // time of every other sample.
            first->m_ts -= 5000;
            run->samples().front() = first;
            expectLiteralSearches(*run);
            gKvTestPtr->runs().clear();
        }
    }
}

} // namespace
