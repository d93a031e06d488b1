#include "SlopeLiteralSearches.h"
#include "SlopeWindowSearch.h"
#include "ZendalOSServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

// Load in newtons over distance in millimetres (gauge 50 mm, area 10 mm²): elastic (200000 MPa) to
// strain 0.002 over the first tenth, hardening to 500 MPa at 0.016, then the fall; noise on the load.
CurveSeries TensileCurve(std::int32_t count, double noise) {
    std::mt19937 random(3);
    std::normal_distribution<double> jitter(0.0, noise);
    CurveSeries series(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const double strain = 0.02 * i / count;
        const double stress = strain <= 0.002   ? 200000.0 * strain
                              : strain <= 0.016 ? 400.0 + 100.0 / 0.014 * (strain - 0.002)
                                                : 500.0 - 50000.0 * (strain - 0.016);
        series[static_cast<std::size_t>(i)] = {50.0 * strain, 10.0 * stress + (noise > 0.0 ? jitter(random) : 0.0)};
    }
    return series;
}

// The linear region writes its peak to the debug log: dropped here.
class QuietLog : public ZendalOSServices {
public:
    void writeDebugLog(const std::wstring&) override {}
};

// The noise of each curve family: clean, the stand's usual load noise, a noisy load cell.
const double kNoise[] = {0.0, 0.01, 2.0};

// A family of the benches: the tensile curve with the noise of kNoise, or (past its end) a straight line
// of whole numbers, on which every window ties exactly.
CurveSeries BenchCurve(std::int32_t count, std::int64_t family) {
    if (family < static_cast<std::int64_t>(std::size(kNoise)))
        return TensileCurve(count, kNoise[family]);
    CurveSeries series(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        series[static_cast<std::size_t>(i)] = {static_cast<double>(i), 3.0 * i};
    return series;
}

using Search = void (*)(std::int32_t, std::int32_t, std::int32_t, const CurveSeries&, std::int32_t&, std::int32_t&);

// The automatic slope's search over the whole curve, or the linear region's over its rise, as their
// callers call them.
void RunSearch(bool automatic, Search search, const CurveSeries& series) {
    const std::int32_t count = static_cast<std::int32_t>(series.size());
    std::int32_t a = 0;
    std::int32_t b = 0;
    if (automatic) {
        search(0, count - 1, std::max((count - 1) / 25, 19), series, a, b);
    } else {
        const auto peak = std::max_element(series.begin(), series.end(),
                                           [](const SeriesPoint& l, const SeriesPoint& r) { return l.y < r.y; });
        const std::int32_t smaxi = static_cast<std::int32_t>(peak - series.begin());
        search(smaxi / 5, count, std::max(smaxi / 16, 19), series, a, b);
    }
    benchmark::DoNotOptimize(a + b);
}

double Milliseconds(const std::function<void()>& work, std::int32_t rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t round = 0; round < rounds; ++round)
        work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// Args: samples, family (BenchCurve), automatic (1) or linear region (0). Ours against every window
// fitted, in one run.
void BM_BesideEveryWindowFitted(benchmark::State& state) {
    const CurveSeries series = BenchCurve(static_cast<std::int32_t>(state.range(0)), state.range(1));
    const bool automatic = state.range(2) != 0;
    double oursMs = 0.0;
    double literalMs = 0.0;
    for (auto _ : state) {
        oursMs = Milliseconds(
            [&] { RunSearch(automatic, automatic ? FindSteepestFitWindow : FindModulusWindow, series); }, 3);
        literalMs = Milliseconds(
            [&] { RunSearch(automatic, automatic ? LiteralSteepestFitWindow : LiteralModulusWindow, series); }, 1);
    }
    state.counters["ours_ms"] = oursMs;
    state.counters["literal_ms"] = literalMs;
    state.counters["speedup"] = literalMs / oursMs;
}
BENCHMARK(BM_BesideEveryWindowFitted)
    ->ArgsProduct({{10000}, {0, 1, 2, 3}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Args: family, automatic or linear region, largest size. Ours at 1e4 samples up to the largest by half
// decades and the growth exponent of the time fitted over them by least squares on the logarithms. A
// size that takes longer than kBudgetMs ends the run there; the sizes reached are counted.
constexpr double kBudgetMs = 20000.0;
void BM_Growth(benchmark::State& state) {
    const bool automatic = state.range(1) != 0;
    std::vector<std::int32_t> sizes;
    for (double size = 10000.0; size <= state.range(2) * 1.01; size *= std::sqrt(10.0))
        sizes.push_back(static_cast<std::int32_t>(size));
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const std::int32_t size : sizes) {
            const CurveSeries series = BenchCurve(size, state.range(0));
            const std::int32_t rounds = times.empty() || times.back() < 1000.0 ? 2 : 1;
            times.push_back(Milliseconds(
                [&] { RunSearch(automatic, automatic ? FindSteepestFitWindow : FindModulusWindow, series); }, rounds));
            if (size == 100000)
                state.counters["ms_1e5"] = times.back();
            if (size == 1000000)
                state.counters["ms_1e6"] = times.back();
            if (times.back() > kBudgetMs)
                break;
        }
    }
    double meanX = 0.0, meanY = 0.0;
    for (std::size_t k = 0; k < times.size(); ++k) {
        meanX += std::log(sizes[k]) / times.size();
        meanY += std::log(times[k]) / times.size();
    }
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t k = 0; k < times.size(); ++k) {
        sxy += (std::log(sizes[k]) - meanX) * (std::log(times[k]) - meanY);
        sxx += (std::log(sizes[k]) - meanX) * (std::log(sizes[k]) - meanX);
    }
    state.counters["exponent"] = sxy / sxx;
    state.counters["sizes"] = static_cast<double>(times.size());
    state.counters["ms_first"] = times.front();
    state.counters["ms_last"] = times.back();
}
BENCHMARK(BM_Growth)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}, {1000000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The linear region of a 1M-sample curve as the offset yield asks for it, beside one plain pass.
void BM_LinearRegionOfAMillion(benchmark::State& state) {
    const CurveSeries series = TensileCurve(1000000, kNoise[state.range(0)]);
    QuietLog log;
    ZendalOSServices::install(&log);
    double slope = 0.0;
    SeriesPoint mean;
    std::int32_t first = 0;
    std::int32_t last = 0;
    double oursMs = 0.0;
    double passMs = 0.0;
    for (auto _ : state) {
        oursMs = Milliseconds([&] { benchmark::DoNotOptimize(FindLinearRegionSlope(series, slope, mean, first, last)); }, 3);
        passMs = Milliseconds([&] {
            double sum = 0.0;
            for (const SeriesPoint& point : series)
                sum += point.y;
            benchmark::DoNotOptimize(sum);
        }, 3);
    }
    ZendalOSServices::install(nullptr);
    state.counters["ours_ms"] = oursMs;
    state.counters["plain_pass_ms"] = passMs;
}
BENCHMARK(BM_LinearRegionOfAMillion)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
