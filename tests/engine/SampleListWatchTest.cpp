/*
 * Checks how SampleListWatch tells which part of a sample list is unchanged since its last look.
 * Each take returns how many samples from the front are still the same and moves the version when
 * the list has changed. For a list owned by a run it relies on the run and holds no samples; for a
 * list passed without a run it keeps the samples to compare them.
 */
#include "SampleListWatch.h"

#include "KvRun.h"
#include "RunCurveFixture.h"
#include "SampleMaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using SampleListWatchTest = RunCurveTest;

// Fills the run through addSample, the one way of changing it that the watch counts as adding at
// the end.
KvRunPtr RunOf(std::int32_t count) {
    KvRunPtr run = MakeCounted<KvRun>();
    for (std::int32_t i = 0; i < count; ++i)
        run->addSample(MakeSample());
    return run;
}

// What a take after each change of a run's own list gives: the samples still those read, and whether the
// version moved.
TEST_F(SampleListWatchTest, ARunsListCountsOnlyWhatWasAddedAtItsEndAsStillRead) {
    const struct {
        const char* name;
        std::function<void(KvRun&)> change;
        std::size_t same;
        bool moved;
    } cases[] = {
        {"nothing", [](KvRun&) {}, 10, false},
        {"read through the run's list",
         [](KvRun& run) { EXPECT_EQ(std::as_const(run).samples().size(), 10u); }, 10, false},
        {"two added",
         [](KvRun& run) {
             run.addSample(MakeSample());
             run.addSample(MakeSample());
         },
         10, true},
        {"marked in place",
         [](KvRun& run) {
             std::as_const(run).samples()[3]->m_cc = 1;
             run.marksChanged();
         },
         10, false},
        {"handed out for changing, nothing changed", [](KvRun& run) { run.samples(); }, 0, true},
        {"the last replaced", [](KvRun& run) { run.samples().back() = MakeSample(); }, 0, true},
        {"cut short", [](KvRun& run) { run.samples().resize(4); }, 0, true},
        {"emptied and refilled to the same length",
         [](KvRun& run) {
             run.samples().clear();
             for (int i = 0; i < 10; ++i)
                 run.addSample(MakeSample());
         },
         0, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const KvRunPtr run = RunOf(10);
        SampleListWatch watch;
        EXPECT_EQ(watch.take(run->samples(), run.get()), 0u) << "nothing read yet";
        const std::uint64_t version = watch.version();
        EXPECT_NE(version, 0u);
        // Read through as_const because asking a run for its changeable list already counts as a
        // change. Without it this take would return 0 instead of 10.
        EXPECT_EQ(watch.take(std::as_const(*run).samples(), run.get()), 10u);
        EXPECT_EQ(watch.version(), version) << "an unchanged list keeps its version";

        test.change(*run);
        EXPECT_EQ(watch.take(std::as_const(*run).samples(), run.get()), test.same);
        EXPECT_EQ(watch.version() != version, test.moved);
        EXPECT_EQ(watch.size(), run->samples().size());
    }
}

TEST_F(SampleListWatchTest, ARunsListIsNotHeldAndAnyOtherListIs) {
    const std::size_t before = SamplePoolNow().liveSamples;
    SampleListWatch watch;
    {
        const KvRunPtr run = RunOf(100);
        watch.take(std::as_const(*run).samples(), run.get());
    }
    EXPECT_EQ(SamplePoolNow().liveSamples, before) << "the run's samples went with it";

    CoefficientSampleList list(5);
    for (StreamMessagePtr& sample : list)
        sample = MakeSample();
    EXPECT_EQ(watch.take(list, nullptr), 0u);
    const std::uint64_t version = watch.version();
    // A sample dropped and another made in its place: held, the old one cannot hand its slot over.
    list[3] = MakeSample();
    // The count stops at the first difference: with index 3 replaced, 0 to 2 still match and the
    // untouched sample at 4 doesn't count.
    EXPECT_EQ(watch.take(list, nullptr), 3u);
    EXPECT_NE(watch.version(), version);
    EXPECT_EQ(watch.take(list, nullptr), 5u);
    list.clear();
    // The list is empty by now, so the five live samples are those of the last take; the one
    // replaced at index 3 was let go.
    EXPECT_EQ(SamplePoolNow().liveSamples, before + 5) << "the watch holds what it compares with";
    watch.forget();
    EXPECT_EQ(SamplePoolNow().liveSamples, before);
}

} // namespace
