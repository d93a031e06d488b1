// The line fits and the run-curve helpers, each beside a peer in the same run.
//
// Goals: the trimmed fit's time per point at 1e5 points within 3x of that at 1e3 (the plain rounds are
// quadratic); one orthogonal fit from its moments at most 2x Eigen's SelfAdjointEigenSolver on the same
// 2x2 matrix; building a series of a run and finding a crossing over 1M samples at most 5 ms each (the
// peer is a bare loop over the same samples).
#include "KvRun.h"
#include "LineFit.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "PlainTrimmedFit.h"
#include "RunCurve.h"
#include "SampleMaker.h"
#include "StreamMessage.h"

#include "InTurns.h"
#include "UsedValue.h"

#include <Eigen/Eigenvalues>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct PointArrays {
    std::vector<float> x;
    std::vector<float> y;
};

// A noisy straight stretch, with one point in seven thrown off it when `outliers`.
PointArrays NoisyLine(std::int32_t count, bool outliers = true) {
    std::mt19937 random(42);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    std::uniform_real_distribution<float> outlier(-20.0f, 20.0f);
    PointArrays points;
    for (std::int32_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(count) * 10.0f;
        points.x.push_back(x);
        points.y.push_back(3.0f * x + 1.0f + noise(random) +
                           (outliers && i % 7 == 3 ? outlier(random) : 0.0f));
    }
    return points;
}

struct FitAnswer {
    bool fitted = false;
    double slope = 0.0;
    double meanX = 0.0;
    double meanY = 0.0;
    bool operator==(const FitAnswer&) const = default;
};

template <class Fit> double SecondsOf(const PointArrays& source, Fit&& fit, FitAnswer* answer = nullptr) {
    PointArrays points = source;
    FitAnswer result;
    const Clock::time_point start = Clock::now();
    result.fitted = fit(static_cast<std::int32_t>(points.x.size()), points.x.data(), points.y.data(),
                        result.slope, result.meanX, result.meanY);
    benchmark::DoNotOptimize(result);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (answer)
        *answer = result;
    return seconds;
}

// Args: points, kind (0: one point in seven thrown off; 1: a clean noisy line, as the slope windows see,
// where the fast trimming cannot stop early). Ours and the plain rounds in turn on the same points, per
// point; both must give the same fit bit for bit.
void BM_TrimmedFit(benchmark::State& state) {
    const bool outliers = state.range(1) == 0;
    const PointArrays points = NoisyLine(static_cast<std::int32_t>(state.range(0)), outliers);
    double ours = 0.0;
    double plain = 0.0;
    std::int64_t calls = 0;
    bool same = true;
    for (auto _ : state) {
        FitAnswer oursAnswer;
        FitAnswer plainAnswer;
        ours += SecondsOf(points, FitLineSlopeTrimmed, &oursAnswer);
        plain += SecondsOf(points, PlainFitLineSlopeTrimmed, &plainAnswer);
        same = same && oursAnswer.fitted && oursAnswer == plainAnswer;
        ++calls;
    }
    if (!same)
        state.SkipWithError("ours and the plain rounds give different fits");
    const double count = static_cast<double>(points.x.size());
    state.SetLabel(outliers ? "outliers" : "clean line");
    state.counters["ours_ns_per_point"] = ours / calls / count * 1e9;
    state.counters["plain_ns_per_point"] = plain / calls / count * 1e9;
    state.counters["ratio"] = ours / plain;
    state.counters["same_fit"] = same ? 1 : 0;
}
BENCHMARK(BM_TrimmedFit)->ArgsProduct({{1000, 10000}, {0, 1}})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrimmedFit)->ArgsProduct({{100000}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// The goal itself: the time per point at 1e5 over that at 1e3, in one run.
void BM_TrimmedFitGrowth(benchmark::State& state) {
    const PointArrays small = NoisyLine(1000);
    const PointArrays large = NoisyLine(100000);
    double smallTime = 0.0;
    double largeTime = 0.0;
    FitAnswer smallFit;
    FitAnswer largeFit;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            smallTime += SecondsOf(small, FitLineSlopeTrimmed, &smallFit);
        largeTime += SecondsOf(large, FitLineSlopeTrimmed, &largeFit);
    }
    state.counters["per_point_growth"] = (largeTime / 100000.0) / (smallTime / 100.0 / 1000.0);
    // Both fits find the line under the noise and the outliers: slope 3.
    for (const FitAnswer& fit : {smallFit, largeFit})
        if (!fit.fitted || std::fabs(fit.slope - 3.0) > 0.05) {
            state.SkipWithError("a trimmed fit missed the line's slope");
            break;
        }
}
BENCHMARK(BM_TrimmedFitGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FitFromMoments(benchmark::State& state) {
    const PointArrays points = NoisyLine(1000);
    const PointMoments moments =
        PointSetMoments(static_cast<std::int32_t>(points.x.size()), points.x.data(), points.y.data());
    volatile double sink = 0.0;
    std::array<double, 3> ours{};
    std::array<double, 3> peer{};
    TimeInTurns(
        state, "eigen",
        [&] {
            double a = 0.0;
            double b = 0.0;
            double c = 0.0;
            OrthogonalLineFromMoments(moments, a, b, c);
            sink = a + b + c;
            ours = {a, b, c};
        },
        [&] {
            Eigen::Matrix2d matrix;
            matrix << moments.sxx, moments.sxy, moments.sxy, moments.syy;
            const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> solver(matrix);
            // The eigenvector of the smaller eigenvalue is the normal; it comes first.
            const Eigen::Vector2d normal = solver.eigenvectors().col(0);
            sink = normal.x() + normal.y() - normal.x() * moments.meanX - normal.y() * moments.meanY;
            peer = {normal.x(), normal.y(), -normal.x() * moments.meanX - normal.y() * moments.meanY};
        });
    // Ours is the eigenvector's line a x + b y + c = 0, through the points' mean, up to its sign.
    const double sign = ours[0] * peer[0] + ours[1] * peer[1] < 0.0 ? -1.0 : 1.0;
    bool same = std::fabs(ours[0] * moments.meanX + ours[1] * moments.meanY + ours[2]) < 1e-9;
    for (std::size_t i = 0; i < ours.size(); ++i)
        same = same && std::fabs(ours[i] - sign * peer[i]) < 1e-9;
    if (!same)
        state.SkipWithError("the line fitted from the moments is not the eigenvector's");
}
BENCHMARK(BM_FitFromMoments);

class BenchOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"bench-run"); }
};

CoefficientSampleList MillionSamples() {
    CoefficientSampleList samples;
    for (std::int32_t i = 0; i < 1000000; ++i) {
        StreamMessagePtr sample = MakeSample(); // pooled, as the program makes them
        sample->m_ts = i;
        sample->m_l = static_cast<float>(i) * 0.001f;
        sample->m_fd = static_cast<float>(i) * 0.0001f;
        samples.push_back(sample);
    }
    return samples;
}

// Ours and a bare loop over the same samples in turn, in milliseconds per call. One untimed call of each
// first, so neither pays the first touch of its output's pages inside the timing.
template <class Ours, class Bare> void InTurnsMs(benchmark::State& state, Ours&& ours, Bare&& bare) {
    ours();
    bare();
    Clock::duration oursTime{};
    Clock::duration bareTime{};
    std::int64_t calls = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours();
        const Clock::time_point middle = Clock::now();
        bare();
        bareTime += Clock::now() - middle;
        oursTime += middle - start;
        ++calls;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / calls;
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count() / calls;
    state.counters["ours_ms"] = oursMs;
    state.counters["bare_loop_ms"] = bareMs;
    state.counters["ratio"] = oursMs / bareMs;
}

// Null when the series holds the bare loop's points, else what is wrong.
const char* SeriesError(const CurveSeries& series, const std::vector<SeriesPoint>& bare) {
    if (series.size() != bare.size())
        return "the series does not hold a point for every sample";
    for (std::size_t i = 0; i < series.size(); ++i)
        if (series[i].x != bare[i].x || series[i].y != bare[i].y)
            return "the series' points are not the samples' distance and load";
    return nullptr;
}

// The peer: a push test's load-distance points in a bare loop over the samples.
void BareLoadDistance(const CoefficientSampleList& samples, std::vector<SeriesPoint>& bare) {
    bare.clear();
    for (const StreamMessagePtr& sample : samples)
        bare.push_back({-static_cast<double>(sample->m_fd), -static_cast<double>(sample->m_l)});
    benchmark::DoNotOptimize(bare.data());
}

// The goal: a run's series, read from its packed fields once they follow its list.
void BM_BuildSeries(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    KvRunPtr run = MakeCounted<KvRun>();
    for (const StreamMessagePtr& sample : MillionSamples())
        run->addSample(sample);
    CurveSeries series;
    // The first series of a run also holds its samples and reads their fields into the packed copy, on
    // fresh pages.
    const Clock::time_point start = Clock::now();
    BuildRunSeriesByIndex(2, *run, series, -1, {});
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::vector<SeriesPoint> bare;
    InTurnsMs(
        state, [&] { BuildRunSeriesByIndex(2, *run, series, -1, {}); },
        [&] { BareLoadDistance(run->samples(), bare); });
    state.counters["first_call_ms"] = firstMs;
    if (const char* const wrong = SeriesError(series, bare))
        state.SkipWithError(wrong);
}
BENCHMARK(BM_BuildSeries)->Iterations(20)->Unit(benchmark::kMillisecond);

// The same series from a bare sample list, which reads every sample through its pointer as the peer does.
void BM_BuildSeriesFromList(benchmark::State& state) {
    const CoefficientSampleList samples = MillionSamples();
    CurveSeries series;
    std::vector<SeriesPoint> bare;
    InTurnsMs(
        state, [&] { BuildLoadDistanceSeries(samples, series, -1, {}); },
        [&] { BareLoadDistance(samples, bare); });
    if (const char* const wrong = SeriesError(series, bare))
        state.SkipWithError(wrong);
}
BENCHMARK(BM_BuildSeriesFromList)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_FindCrossing(benchmark::State& state) {
    const CoefficientSampleList samples = MillionSamples();
    const double value = 999.5; // near the end: the whole run is scanned
    double index = 0.0;
    std::size_t i = 0;
    InTurnsMs(
        state,
        [&] {
            index = 0.0;
            RunFindCrossing(samples, 2, value, index);
            MarkUsed(index);
        },
        [&] {
            i = 0;
            while (i + 1 < samples.size() && !(samples[i]->m_l <= value && value < samples[i + 1]->m_l))
                ++i;
            MarkUsed(i);
        });
    // Both find the load 999.5 where the samples' load (0.001 a sample) passes it.
    if (!(index >= static_cast<double>(i) && index <= static_cast<double>(i) + 1.0) || std::fabs(index - 999500.0) > 1.5)
        state.SkipWithError("the crossing found is not where the load passes the value");
}
BENCHMARK(BM_FindCrossing)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
