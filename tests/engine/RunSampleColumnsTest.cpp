#include "KvRun.h"

#include "RunCurveFixture.h"
#include "RunSampleColumns.h"
#include "SampleMaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <utility>

namespace {

// A pooled sample of its own values, as the intake makes them.
StreamMessagePtr RandomSample(std::mt19937& random, std::int32_t ts) {
    std::uniform_real_distribution<float> value(-500.0f, 500.0f);
    StreamMessagePtr sample = MakeSample();
    sample->m_ts = ts;
    sample->m_l = value(random);
    sample->m_fd = value(random);
    sample->m_e2 = value(random);
    return sample;
}

class RunSampleColumnsTest : public RunCurveTest {
protected:
    // Every graph kind in both directions, through the run's packed fields and through its samples.
    static void expectSameAsLiteral(const KvRun& run) {
        for (std::int32_t kind = -1; kind <= 8; ++kind) {
            for (const std::int32_t direction : {1, -1}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", direction " << direction);
                CurveSeries literal{{9.0, 9.0}};
                CurveSeries packed{{9.0, 9.0}};
                const bool built = BuildSeriesByIndex(kind, run.samples(), literal, direction, {});
                EXPECT_EQ(BuildRunSeriesByIndex(kind, run, packed, direction, {}), built);
                EXPECT_EQ(packed, literal);
            }
        }
    }

    KvRunPtr runOf(std::int32_t count) {
        KvRunPtr run = MakeCounted<KvRun>();
        for (std::int32_t i = 0; i < count; ++i)
            run->addSample(RandomSample(m_random, 10 + 7 * i));
        return run;
    }

    std::mt19937 m_random{7};
};

// The asked fields of `got` hold what a pack of every field of `samples` from scratch holds, bit for bit
// (NaN included), and so do their block ranges.
void ExpectPackedAsFromScratch(const RunSampleColumns& got, const std::vector<StreamMessagePtr>& samples,
                               unsigned fields) {
    RunSampleColumns scratch;
    scratch.update(samples, RunSampleColumns::kAllFields);
    ASSERT_EQ(got.size(), samples.size());
    const bool asked[] = {(fields & RunSampleColumns::kTime) != 0, (fields & RunSampleColumns::kLoad) != 0,
                          (fields & RunSampleColumns::kDistance) != 0, (fields & RunSampleColumns::kMass) != 0};
    const bool held[] = {got.time() != nullptr, got.load() != nullptr, got.distance() != nullptr,
                         got.mass() != nullptr};
    for (std::size_t f = 0; f < std::size(asked); ++f)
        ASSERT_TRUE(!asked[f] || held[f] || samples.empty()) << "field " << f << " holds no values";
    const std::size_t count = samples.size();
    const auto same = [count](const auto* a, const auto* b) {
        return count == 0 || std::memcmp(a, b, count * sizeof(*a)) == 0;
    };
    if (asked[0]) {
        EXPECT_TRUE(same(got.time(), scratch.time())) << "time";
    }
    if (asked[1]) {
        EXPECT_TRUE(same(got.load(), scratch.load())) << "load";
    }
    if (asked[2]) {
        EXPECT_TRUE(same(got.distance(), scratch.distance())) << "distance";
    }
    if (asked[3]) {
        EXPECT_TRUE(same(got.mass(), scratch.mass())) << "mass";
    }
    for (const RunSampleColumns::Field field : {RunSampleColumns::kTime, RunSampleColumns::kLoad,
                                                RunSampleColumns::kDistance, RunSampleColumns::kMass}) {
        if ((fields & field) == 0)
            continue;
        const auto& ranges = got.blockRanges(field);
        const auto& expected = scratch.blockRanges(field);
        ASSERT_EQ(ranges.size(), expected.size()) << "field " << field;
        for (std::size_t b = 0; b < ranges.size(); ++b) {
            EXPECT_EQ(ranges[b].low, expected[b].low) << "field " << field << ", block " << b;
            EXPECT_EQ(ranges[b].high, expected[b].high) << "field " << field << ", block " << b;
        }
    }
}

// Samples that arrive in a run are packed as they come: a read of one field after many arrivals finds
// every field already there (the first read of a long run packs nothing), equal to a pack from scratch,
// through batches, reads of other fields between them, a NaN, a list changed or emptied and refilled, and
// one packed copy taken over the lists of other runs.
TEST_F(RunSampleColumnsTest, ArrivingSamplesArePackedAsAPackFromScratch) {
    constexpr unsigned kAll = RunSampleColumns::kAllFields;
    const KvRunPtr run = MakeCounted<KvRun>();
    const KvRun& reading = *run;
    std::int32_t ts = 3;
    const auto arrive = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            run->addSample(RandomSample(m_random, ts += 7));
    };
    const unsigned fieldsRead[] = {RunSampleColumns::kLoad, RunSampleColumns::kTime | RunSampleColumns::kMass,
                                   RunSampleColumns::kDistance, kAll};
    std::size_t read = 0;
    for (const std::size_t batch : {1, 63, 64, 1, 130, 500}) {
        SCOPED_TRACE(testing::Message() << "after a batch of " << batch);
        arrive(batch);
        const unsigned fields = fieldsRead[read++ % std::size(fieldsRead)];
        const std::uint64_t version = reading.sampleVersion();
        // Every field is there whichever was asked: none was read on the asking.
        ASSERT_NO_FATAL_FAILURE(ExpectPackedAsFromScratch(reading.sampleColumns(fields), reading.samples(), kAll));
        EXPECT_EQ(reading.sampleVersion(), version);
    }
    // A NaN load in the middle of a block makes that block cover everything, arriving as read.
    StreamMessagePtr odd = RandomSample(m_random, ts += 7);
    odd->m_l = std::numeric_limits<float>::quiet_NaN();
    run->addSample(odd);
    arrive(100);
    ExpectPackedAsFromScratch(reading.sampleColumns(RunSampleColumns::kLoad), reading.samples(), kAll);

    // A list changed other than at its end is read again when asked, then followed as samples arrive.
    run->samples()[10] = RandomSample(m_random, 80);
    arrive(5);
    ExpectPackedAsFromScratch(reading.sampleColumns(RunSampleColumns::kLoad), reading.samples(),
                              RunSampleColumns::kLoad);
    arrive(70);
    ExpectPackedAsFromScratch(reading.sampleColumns(RunSampleColumns::kTime), reading.samples(), kAll);
    // The run cleared and recorded again.
    run->samples().clear();
    arrive(1);
    ExpectPackedAsFromScratch(reading.sampleColumns(RunSampleColumns::kMass), reading.samples(), kAll);
    arrive(200);
    ExpectPackedAsFromScratch(reading.sampleColumns(RunSampleColumns::kDistance), reading.samples(), kAll);

    // Another run shown: its own copy is its own, and one copy taken over both lists in turn gives each.
    const KvRunPtr other = runOf(300);
    ExpectPackedAsFromScratch(std::as_const(*other).sampleColumns(RunSampleColumns::kLoad),
                              std::as_const(*other).samples(), kAll);
    ExpectPackedAsFromScratch(reading.sampleColumns(RunSampleColumns::kLoad), reading.samples(), kAll);
    RunSampleColumns shared;
    for (const KvRunPtr& shown : {run, other, run}) {
        shared.update(std::as_const(*shown).samples(), kAll, shown.get());
        ExpectPackedAsFromScratch(shared, std::as_const(*shown).samples(), kAll);
    }
    shared.update(std::as_const(*other).samples(), RunSampleColumns::kLoad);
    ExpectPackedAsFromScratch(shared, std::as_const(*other).samples(), RunSampleColumns::kLoad);
}

// The list changed behind the packed copy's back, in each way the program changes a run's list and some
// it does not: the series stay those of the samples in the list now.
TEST_F(RunSampleColumnsTest, SeriesFollowEveryChangeOfTheSampleList) {
    using Change = std::function<void(KvRun&, std::mt19937&)>;
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"samples added",
         [](KvRun& run, std::mt19937& random) {
             for (std::int32_t i = 0; i < 3; ++i)
                 run.addSample(RandomSample(random, 500 + i));
         }},
        {"loaded samples taken in",
         [](KvRun& run, std::mt19937& random) {
             for (std::int32_t i = 0; i < 3; ++i)
                 run.loadedSamples().push_back(RandomSample(random, 500 + i));
             run.takeLoadedData();
         }},
        {"the list cut short", [](KvRun& run, std::mt19937&) { run.samples().resize(5); }},
        {"the list emptied", [](KvRun& run, std::mt19937&) { run.samples().clear(); }},
        {"one sample replaced", [](KvRun& run, std::mt19937& random) { run.samples()[4] = RandomSample(random, 38); }},
        {"a dropped sample's place taken by a new one",
         [](KvRun& run, std::mt19937& random) {
             // The pool gives the slot just freed to the next sample made, unless something still holds it.
             run.samples()[4].reset();
             run.samples()[4] = RandomSample(random, 38);
         }},
        {"two samples swapped", [](KvRun& run, std::mt19937&) { std::swap(run.samples()[2], run.samples()[7]); }},
        {"a sample put in the middle",
         [](KvRun& run, std::mt19937& random) { run.samples().insert(run.samples().begin() + 6, RandomSample(random, 50)); }},
        {"the first sample taken out", [](KvRun& run, std::mt19937&) { run.samples().erase(run.samples().begin()); }},
        {"the list replaced by one as long",
         [](KvRun& run, std::mt19937& random) {
             std::vector<StreamMessagePtr> other;
             for (std::size_t i = 0; i < run.samples().size(); ++i)
                 other.push_back(RandomSample(random, static_cast<std::int32_t>(3 * i)));
             run.samples() = other;
         }},
        {"tidied",
         [](KvRun& run, std::mt19937&) {
             for (std::size_t i = 0; i < run.samples().size(); ++i) {
                 run.samples()[i]->m_cc = i % 4 == 0 ? 1 : 0;
                 run.samples()[i]->m_sn = static_cast<std::int32_t>(i / 5) + 1;
             }
             KvTest::tidyRunSamples(run.runId(), run.samples(), false);
         }},
        {"restored from a copy after a series of the shorter list",
         [](KvRun& run, std::mt19937&) {
             const std::vector<StreamMessagePtr> kept = run.samples();
             run.samples().resize(3);
             CurveSeries series;
             BuildRunSeriesByIndex(1, run, series, 1, {});
             run.samples() = kept;
         }},
    };
    for (const auto& test : cases) {
        // Only the load and distance read before the change, or every field.
        for (const bool everyFieldFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << test.name << (everyFieldFirst ? ", every field read first" : ""));
            const KvRunPtr run = runOf(12);
            CurveSeries series;
            ASSERT_TRUE(BuildRunSeriesByIndex(2, *run, series, 1, {}));
            if (everyFieldFirst)
                expectSameAsLiteral(*run);
            test.change(*run, m_random);
            expectSameAsLiteral(*run);
        }
    }
}

} // namespace

namespace {

// The data range and the outside answer as a graph folds them (Graph::addRunPoints), in the points' order.
struct Fold {
    double xLow = std::numeric_limits<double>::max();
    double xHigh = -std::numeric_limits<double>::max();
    double yLow = std::numeric_limits<double>::max();
    double yHigh = -std::numeric_limits<double>::max();
    bool outside = false;
    std::size_t extents = 0;
};

struct PlotBox {
    double xLow, xHigh, yLow, yHigh;
};

void FoldExtent(Fold& fold, const PlotBox& box, const SeriesPoint& low, const SeriesPoint& high) {
    fold.xLow = std::min(fold.xLow, low.x);
    fold.xHigh = std::max(fold.xHigh, high.x);
    fold.yLow = std::min(fold.yLow, low.y);
    fold.yHigh = std::max(fold.yHigh, high.y);
    fold.outside |= high.y > box.yHigh || low.y < box.yLow || high.x > box.xHigh || low.x < box.xLow;
}

void FoldPoints(Fold& fold, const PlotBox& box, const SeriesPoint* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        FoldExtent(fold, box, points[i], points[i]);
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// A long run's stretches handed over as their extents give a graph the data range and the outside answer
// its points give, bit for bit: every kind in both directions, divisors of both signs and a length of 0,
// NaN and infinite fields, stretches starting and ending anywhere in a block.
TEST_F(RunSampleColumnsTest, ExtentsOfPackedBlocksFoldAsThePointsDo) {
    const KvRunPtr run = MakeCounted<KvRun>();
    for (std::int32_t i = 0; i < 1000; ++i) {
        StreamMessagePtr sample = RandomSample(m_random, 10 + 3 * i);
        if (i == 300)
            sample->m_l = std::numeric_limits<float>::quiet_NaN();
        if (i == 555)
            sample->m_fd = std::numeric_limits<float>::quiet_NaN();
        if (i == 800)
            sample->m_e2 = std::numeric_limits<float>::infinity();
        if (i % 97 == 0)
            sample->m_fd = i % 2 ? -0.0f : 0.0f;
        run->addSample(sample);
    }
    const KvRun& reading = *run;
    const struct {
        double length;
        double area;
        bool packed;
    } divisors[] = {{50.0, 10.0, true}, {-2.5, 0.3, true}, {0.0, 10.0, false}};
    const std::pair<std::size_t, std::size_t> stretches[] = {{0, 1000}, {5, 1000}, {64, 129}, {100, 700},
                                                             {0, 64}, {0, 65}, {63, 130}, {999, 1000}};
    for (std::int32_t kind = 0; kind <= 7; ++kind) {
        for (const std::int32_t direction : {1, -1}) {
            for (const auto& divisor : divisors) {
                m_sources.m_length = divisor.length;
                m_sources.m_area = divisor.area;
                SettledSeries settled;
                if (!SettleSeries(kind, direction, {}, settled))
                    continue;
                for (const auto& [first, end] : stretches) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << ", direction " << direction << ", length "
                                                    << divisor.length << ", samples " << first << " to " << end);
                    // The plot's box: around the points, inside them, and the empty one of a new graph.
                    Fold points;
                    SettledRunSeriesBlocks(settled, reading, first, end,
                                           [&](std::size_t, const SeriesPoint* block, std::size_t count) {
                                               FoldPoints(points, {0, 0, 0, 0}, block, count);
                                           });
                    const PlotBox boxes[] = {{points.xLow, points.xHigh, points.yLow, points.yHigh},
                                             {points.xLow / 2, points.xHigh / 2, points.yLow / 2, points.yHigh / 2},
                                             {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                              std::numeric_limits<double>::max(),
                                              -std::numeric_limits<double>::max()}};
                    for (const PlotBox& box : boxes) {
                        Fold expected;
                        SettledRunSeriesBlocks(settled, reading, first, end,
                                               [&](std::size_t, const SeriesPoint* block, std::size_t count) {
                                                   FoldPoints(expected, box, block, count);
                                               });
                        Fold got;
                        SettledRunSeriesExtents(
                            settled, reading, first, end,
                            [&](const SeriesPoint& low, const SeriesPoint& high) {
                                ++got.extents;
                                FoldExtent(got, box, low, high);
                            },
                            [&](std::size_t, const SeriesPoint* block, std::size_t count) {
                                FoldPoints(got, box, block, count);
                            });
                        EXPECT_TRUE(SameBits(got.xLow, expected.xLow)) << got.xLow << " " << expected.xLow;
                        EXPECT_TRUE(SameBits(got.xHigh, expected.xHigh)) << got.xHigh << " " << expected.xHigh;
                        EXPECT_TRUE(SameBits(got.yLow, expected.yLow)) << got.yLow << " " << expected.yLow;
                        EXPECT_TRUE(SameBits(got.yHigh, expected.yHigh)) << got.yHigh << " " << expected.yHigh;
                        EXPECT_EQ(got.outside, expected.outside);
                        // The long stretches are read by their blocks' ranges where they can be.
                        if (end - first >= 200) {
                            EXPECT_EQ(got.extents > 0, divisor.packed || (kind != 3 && kind != 5));
                        }
                    }
                }
            }
        }
    }
}
