#include "RunCurveFixture.h"

#include "KvRun.h"
#include "RunAxisSeriesCache.h"
#include "SampleMaker.h"
#include "ToolCurveMemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kStressStrain = 3;
// The input axis kind read on the stress-strain series.
constexpr std::int32_t kStressStrainAxis = 28;
constexpr std::size_t kCount = 12;
// Between the samples 5 and 6, the one each change below replaces.
constexpr double kIndex = 5.5;
// A stress the curve first passes at sample 8.
constexpr double kLevel = 7.5;
constexpr double kFailed = std::numeric_limits<double>::lowest();

StreamMessagePtr Sample(std::size_t i, float load) {
    StreamMessagePtr sample = MakeSample();
    sample->m_sn = 1;
    sample->m_ts = static_cast<std::int32_t>(100 * i);
    sample->m_fd = static_cast<float>(i);
    sample->m_l = load;
    return sample;
}

CoefficientSampleList RisingSamples() {
    CoefficientSampleList samples;
    for (std::size_t i = 0; i < kCount; ++i)
        samples.push_back(Sample(i, 10.0f * static_cast<float>(i)));
    return samples;
}

void Append(std::vector<double>& answer, bool found, std::initializer_list<double> values) {
    for (const double value : values)
        answer.push_back(found ? value : kFailed);
}

// Every kept answer about a sample list's curve, read on the stress-strain graph, which both the load
// direction and the shape change; the run's answers too when the list is a run's own.
class KeptCurveSeriesTest : public RunCurveTest {
protected:
    void SetUp() override {
        RunCurveTest::SetUp();
        ForgetToolCurveMemo();
        RunAxisSeriesCache::instance().clear();
    }
    void TearDown() override {
        ForgetToolCurveMemo();
        RunAxisSeriesCache::instance().clear();
        RunCurveTest::TearDown();
    }

    KvRunPtr addRun(const CoefficientSampleList& samples) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->samples() = samples;
        gKvTestPtr->runs().push_back(run);
        return run;
    }

    // The list read: the run's own, or `m_list` of no run.
    const CoefficientSampleList& list() const { return m_run ? std::as_const(*m_run).samples() : *m_list; }
    ZendalDataGuid runId() const { return m_run ? m_run->runId() : ZendalDataGuid(L"no run"); }
    RunShapeParameters shape() const { return CollectRunShapeParameters(runId(), m_run.get()); }

    std::vector<double> keptAnswers() {
        std::vector<double> answer;
        double x = 0.0;
        double y = 0.0;
        double third = 0.0;
        bool found = RunValuesAtIndex(runId(), list(), kStressStrain, kIndex, x, y, third);
        Append(answer, found, {x, y, third});
        double lo = 0.0;
        double hi = 0.0;
        found = RunSeriesRange(runId(), list(), kStressStrain, lo, hi);
        Append(answer, found, {lo, hi});
        appendSeries(answer, RunAxisSeriesCache::instance().axisSeries(kStressStrainAxis, list(),
                                                                       m_queries.m_direction, shape()));
        if (!m_run)
            return answer;
        const KvRun& run = *m_run;
        found = ToolValuesAtIndex(run, kStressStrain, kIndex, x, y);
        Append(answer, found, {x, y});
        found = ToolSeriesRange(run, kStressStrain, lo, hi);
        Append(answer, found, {lo, hi});
        appendPosition(answer, run);
        return answer;
    }

    // The same from a series built now, and from a run of copies of the samples.
    std::vector<double> freshAnswers() {
        std::vector<double> answer;
        CurveSeries series;
        const bool built = BuildSeriesByIndex(kStressStrain, list(), series, m_queries.m_direction, shape());
        double x = 0.0;
        double y = 0.0;
        double time = 0.0;
        const bool found = built && SeriesValueAt(series, true, kIndex, x) && SeriesValueAt(series, false, kIndex, y) &&
                           RunSampleValueAt(list(), 3, kIndex, time);
        Append(answer, found, {x, y, time});
        double lo = built ? series.front().y : 0.0;
        double hi = lo;
        for (const SeriesPoint& point : series) {
            lo = std::min(lo, point.y);
            hi = std::max(hi, point.y);
        }
        Append(answer, built, {lo, hi});
        appendSeries(answer, built ? &series : nullptr);
        if (!m_run)
            return answer;
        Append(answer, found, {x, y});
        Append(answer, built, {lo, hi});
        const KvRunPtr copy = MakeCounted<KvRun>();
        for (const StreamMessagePtr& sample : list())
            copy->samples().push_back(MakeSample(*sample));
        appendPosition(answer, *copy);
        return answer;
    }

    static void appendSeries(std::vector<double>& answer, const CurveSeries* series) {
        answer.push_back(series ? static_cast<double>(series->size()) : kFailed);
        if (series)
            for (const SeriesPoint& point : *series)
                answer.insert(answer.end(), {point.x, point.y});
    }
    static void appendPosition(std::vector<double>& answer, const KvRun& run) {
        const CurvePosition position = run.curvePositionAtY(0.0, kLevel, kStressStrain);
        answer.insert(answer.end(), {static_cast<double>(position.sampleIndex), static_cast<double>(position.anchor)});
    }

    KvRunPtr m_run;
    const CoefficientSampleList* m_list = nullptr;
    // The lists of no run, kept in place.
    std::deque<CoefficientSampleList> m_lists;
};

// After a first read, each change to what the curve is built from; then every kept answer is the one a
// fresh build gives, on a run's own list and on a list of no run.
TEST_F(KeptCurveSeriesTest, EveryChangeOfTheCurveInputsIsSeenAfterAFirstRead) {
    using Change = std::function<void(CoefficientSampleList& samples)>;
    const auto changeSample = [](CoefficientSampleList& samples) { samples[6] = Sample(6, 500.0f); };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"load direction flipped", [this](CoefficientSampleList&) { m_queries.m_direction = -1; }},
        {"cross-section changed", [this](CoefficientSampleList&) { m_sources.m_area = 5.0; }},
        {"gauge length changed", [this](CoefficientSampleList&) { m_sources.m_length = 20.0; }},
        {"sample step gone", [this](CoefficientSampleList&) { m_sources.m_hasSampleStep = false; }},
        {"a middle sample replaced", changeSample},
        {"a dropped sample's place taken by a new one",
         [](CoefficientSampleList& samples) {
             // The pool gives the slot just freed to the next sample made, unless something still holds it.
             samples[6].reset();
             samples[6] = Sample(6, 500.0f);
         }},
        {"another list of the same length and first sample",
         [&](CoefficientSampleList& samples) {
             CoefficientSampleList other = samples;
             changeSample(other);
             if (m_run)
                 m_run = addRun(other);
             else
                 m_list = &m_lists.emplace_back(std::move(other));
         }},
    };
    for (const bool ownList : {true, false}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(testing::Message() << test.name << (ownList ? ", a run's list" : ", a list of no run"));
            m_queries.m_direction = 1;
            m_sources.m_hasSampleStep = true;
            m_sources.m_length = 50.0;
            m_sources.m_area = 10.0;
            m_run.reset();
            m_list = nullptr;
            if (ownList)
                m_run = addRun(RisingSamples());
            else
                m_list = &m_lists.emplace_back(RisingSamples());
            // Fresh answers first: the copies they search on would stand between the two reads.
            const std::vector<double> before = freshAnswers();
            ASSERT_EQ(keptAnswers(), before);
            test.change(m_run ? m_run->samples() : m_lists.back());
            const std::vector<double> kept = keptAnswers();
            const std::vector<double> after = freshAnswers();
            EXPECT_NE(after, before) << "the change must show on the curve";
            EXPECT_EQ(kept, after);
        }
    }
}

} // namespace
