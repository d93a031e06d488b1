#include "KvRun.h"

#include "RunCurveFixture.h"
#include "SampleMaker.h"

#include <gtest/gtest.h>

#include <functional>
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
