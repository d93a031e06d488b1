// The automatic slope's and the linear region's window searches on tensile curves of 1e3 to 1e6 samples,
// clean and noisy, beside the literal searches (every window fitted) that the tests keep as the
// reference, up to 1e5 samples; the growth of ours; where the exact search, which short runs keep, stops
// being the cheaper.
//
// Goals: the automatic slope of 1e5 samples <= 50 ms and of 1e6 <= 500 ms, clean and noisy; growth
// exponent from 1e4 to 1e6 <= 1.2; at 1e5 at least 500 times the literal search; the linear region of
// 1e6 samples <= 50 ms. Every case fails when either search finds no window.
#include "SlopeLiteralSearches.h"
#include "SlopeWindowSearch.h"
#include "ZendalOSServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Load in newtons over distance in millimetres (gauge 50 mm, area 10 mm²): elastic (200000 MPa) to
// 400 MPa at `yieldAt` of the run, hardening to 500 MPa at `peak`, then the fall to `last` MPa at the end;
// noise on the load. The automatic slope's curve peaks at 0.8 and falls to the break; the linear
// region's peaks at 0.155 and falls a little, so that its window (the peak's index / 16) stays within the
// longest the region fits and its search, from a fifth of the way to the peak, starts on the elastic line.
CurveSeries TensileCurve(std::int32_t count, double noise, double yieldAt, double peak, double last) {
    std::mt19937 random(3);
    std::normal_distribution<double> jitter(0.0, noise);
    CurveSeries series(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double stress = t <= yieldAt ? 400.0 * t / yieldAt
                              : t <= peak  ? 400.0 + 100.0 * (t - yieldAt) / (peak - yieldAt)
                                           : 500.0 - (500.0 - last) * (t - peak) / (1.0 - peak);
        series[static_cast<std::size_t>(i)] = {0.002 * 50.0 * t / yieldAt, 10.0 * stress + (noise > 0.0 ? jitter(random) : 0.0)};
    }
    return series;
}

// The linear region writes its peak to the debug log: dropped here.
class QuietLog : public ZendalOSServices {
public:
    void writeDebugLog(const std::wstring&) override {}
};

// The noise of each curve: clean, the stand's usual load noise, a noisy load cell.
const double kNoise[] = {0.0, 0.01, 2.0};

using Search = void (*)(std::int32_t, std::int32_t, std::int32_t, const CurveSeries&, std::int32_t&, std::int32_t&);

// The curve of a case: the automatic slope's or the linear region's, with the noise of kNoise.
CurveSeries BenchCurve(std::int32_t count, std::int64_t noise, bool automatic) {
    return automatic ? TensileCurve(count, kNoise[noise], 0.1, 0.8, 100.0) : TensileCurve(count, kNoise[noise], 0.12, 0.155, 450.0);
}

// The automatic slope's search over the whole curve, or the linear region's over its rise, as their
// callers call them; true when it found a window.
bool RunSearch(bool automatic, Search search, const CurveSeries& series) {
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    std::int32_t a = 0;
    std::int32_t b = 0;
    if (automatic) {
        search(0, count - 1, std::min(std::max((count - 1) / 25, 19), 10000), series, a, b);
    } else {
        std::int32_t peak = 0;
        for (std::int32_t i = 1; i < count; ++i)
            if (std::fabs(series[static_cast<std::size_t>(i)].y) > series[static_cast<std::size_t>(peak)].y)
                peak = i;
        search(peak / 5, count, std::max(peak / 16, 19), series, a, b);
    }
    benchmark::DoNotOptimize(a + b);
    return b != 0;
}

Search Ours(bool automatic) { return automatic ? FindSteepestFitWindow : FindModulusWindow; }
Search Literal(bool automatic) { return automatic ? LiteralSteepestFitWindow : LiteralModulusWindow; }

double Milliseconds(const std::function<void()>& work, std::int32_t rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t round = 0; round < rounds; ++round)
        work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// Args: samples, noise (kNoise), automatic (1) or linear region (0). Ours against the literal search, in
// one run.
void BM_BesideLiteral(benchmark::State& state) {
    const bool automatic = state.range(2) != 0;
    const CurveSeries series = BenchCurve(static_cast<std::int32_t>(state.range(0)), state.range(1), automatic);
    double oursMs = 0.0;
    double literalMs = 0.0;
    bool found = true;
    for (auto _ : state) {
        oursMs = Milliseconds([&] { found = RunSearch(automatic, Ours(automatic), series) && found; }, 5);
        literalMs = Milliseconds([&] { found = RunSearch(automatic, Literal(automatic), series) && found; }, 1);
    }
    if (!found)
        state.SkipWithError("a search found no window");
    state.SetLabel(automatic ? "automatic slope" : "linear region");
    state.counters["ours_ms"] = oursMs;
    state.counters["literal_ms"] = literalMs;
    state.counters["speedup"] = literalMs / oursMs;
}
// A load noise of 2 N leaves the longer runs' windows no stretch without three falls running, so the
// literal search finds none there: that noise is searched up to 1e4 samples.
void BesideLiteralArguments(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t samples : {1000, 10000, 100000})
        for (const std::int64_t noise : {0, 1, 2})
            for (const std::int64_t automatic : {1, 0})
                if (noise < 2 || samples <= 10000)
                    benchmark->Args({samples, noise, automatic});
}
BENCHMARK(BM_BesideLiteral)
    ->Apply(BesideLiteralArguments)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Args: noise (clean or 0.01 N), automatic or linear region. Ours from 1e3 to 1e6 samples by half decades, and the growth
// exponent of the time from 1e4 to 1e6, fitted by least squares on the logarithms.
void BM_Growth(benchmark::State& state) {
    const bool automatic = state.range(1) != 0;
    std::vector<double> sizes;
    for (double size = 1000.0; size <= 1.01e6; size *= std::sqrt(10.0))
        sizes.push_back(std::round(size));
    std::vector<double> times;
    bool found = true;
    for (auto _ : state) {
        times.clear();
        for (const double size : sizes) {
            const CurveSeries series = BenchCurve(static_cast<std::int32_t>(size), state.range(0), automatic);
            const std::int32_t rounds = size < 2e5 ? 5 : 2;
            times.push_back(Milliseconds([&] { found = RunSearch(automatic, Ours(automatic), series) && found; }, rounds));
        }
    }
    if (!found)
        state.SkipWithError("the search found no window");
    double meanX = 0.0, meanY = 0.0, counted = 0.0;
    for (std::size_t k = 0; k < sizes.size(); ++k)
        if (sizes[k] >= 1e4 * 0.99) {
            meanX += std::log(sizes[k]);
            meanY += std::log(times[k]);
            counted += 1.0;
        }
    meanX /= counted;
    meanY /= counted;
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t k = 0; k < sizes.size(); ++k)
        if (sizes[k] >= 1e4 * 0.99) {
            sxy += (std::log(sizes[k]) - meanX) * (std::log(times[k]) - meanY);
            sxx += (std::log(sizes[k]) - meanX) * (std::log(sizes[k]) - meanX);
        }
    state.SetLabel(automatic ? "automatic slope" : "linear region");
    state.counters["exponent"] = sxy / sxx;
    for (std::size_t k = 0; k < sizes.size(); k += 2)
        state.counters["ms_1e" + std::to_string(3 + k / 2)] = times[k];
}
BENCHMARK(BM_Growth)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(1)->Unit(benchmark::kMillisecond);

// Args: samples, noise (kNoise, or 3: the noise of 0.01 N with a spike of 200 N every 97 samples). The
// exact search, which short runs keep, beside the ranked one and the one the search chooses, on the
// automatic slope's curve, with the work (windows searched times their length) the choice counts: the
// exact search is kept up to a work where it takes about 5 ms, and for windows up to 256 points (runs up
// to about 6,400 samples) unless its bounds leave more windows open than the ranked search costs, as the
// spikes do; over_cheaper is the chosen one's time over the cheaper's.
void BM_ExactSearchOfShortRuns(benchmark::State& state) {
    const std::int32_t count = static_cast<std::int32_t>(state.range(0));
    const bool spikes = state.range(1) == 3;
    CurveSeries series = BenchCurve(count, spikes ? 1 : state.range(1), true);
    for (std::size_t i = 48; spikes && i < series.size(); i += 97)
        series[i].y += 200.0;
    const std::int32_t length = std::max((count - 1) / 25, 19);
    double ymax = -1e9;
    std::int32_t imax = 0;
    for (std::int32_t i = 0; i < count - 1; ++i)
        if (series[static_cast<std::size_t>(i)].y > ymax) {
            ymax = series[static_cast<std::size_t>(i)].y;
            imax = i;
        }
    std::int64_t windows = 0;
    for (std::int32_t i = 0; i < imax - length; ++i)
        windows += series[static_cast<std::size_t>(i)].y >= ymax / 20.0 ? 1 : 0;
    const auto timed = [&](std::int64_t work, bool& found) {
        SetExactSlopeSearchWork(work);
        const double ms = Milliseconds([&] { found = RunSearch(true, FindSteepestFitWindow, series) && found; }, 3);
        SetExactSlopeSearchWork(-1);
        return ms;
    };
    double exactMs = 0.0;
    double rankedMs = 0.0;
    double chosenMs = 0.0;
    bool found = true;
    for (auto _ : state) {
        exactMs = timed(std::numeric_limits<std::int64_t>::max(), found);
        rankedMs = timed(0, found);
        chosenMs = timed(-1, found);
    }
    if (!found)
        state.SkipWithError("a search found no window");
    else if (chosenMs > 2.0 * std::min(exactMs, rankedMs))
        state.SkipWithError("the search chosen took over twice the cheaper one's time");
    state.counters["work"] = static_cast<double>(windows * length);
    state.counters["exact_ms"] = exactMs;
    state.counters["ranked_ms"] = rankedMs;
    state.counters["chosen_ms"] = chosenMs;
    state.counters["over_cheaper"] = chosenMs / std::min(exactMs, rankedMs);
}
void ShortRunArguments(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t noise : {0, 1, 2, 3})
        for (const std::int64_t samples : {1000, 2000, 3000, 4000, 5000, 6000, 6400, 6500, 7000, 8000, 10000, 14000})
            benchmark->Args({samples, noise});
}
BENCHMARK(BM_ExactSearchOfShortRuns)->Apply(ShortRunArguments)->Iterations(1)->Unit(benchmark::kMillisecond);

// The linear region of a 1M-sample curve as the offset yield asks for it, beside one plain pass.
void BM_LinearRegionOfAMillion(benchmark::State& state) {
    const CurveSeries series = BenchCurve(1000000, state.range(0), false);
    QuietLog log;
    ZendalOSServices::install(&log);
    double slope = 0.0;
    SeriesPoint mean;
    std::int32_t first = 0;
    std::int32_t last = 0;
    double oursMs = 0.0;
    double passMs = 0.0;
    bool found = true;
    for (auto _ : state) {
        oursMs = Milliseconds([&] { found = FindLinearRegionSlope(series, slope, mean, first, last) && found; }, 3);
        passMs = Milliseconds([&] {
            double sum = 0.0;
            for (const SeriesPoint& point : series)
                sum += point.y;
            benchmark::DoNotOptimize(sum);
        }, 3);
    }
    ZendalOSServices::install(nullptr);
    if (!found)
        state.SkipWithError("the linear region found no window");
    state.counters["ours_ms"] = oursMs;
    state.counters["plain_pass_ms"] = passMs;
}
BENCHMARK(BM_LinearRegionOfAMillion)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
