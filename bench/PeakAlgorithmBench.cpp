// The four peak algorithms of the peak coefficient, each beside one plain pass over the same series (the
// floor: a minimum and maximum over every y) in the same run.
//
// Goals: time linear in the run's length (the fitted exponent of time against samples, printed as
// "exponent", near 1), and at most 100 ms per computation at 1M samples. The run's series is built once
// and kept while the same run is computed again, as the run's twenty coefficients would be.
#include "CurveAnalysisBenchSupport.h"
#include "KvTest.h"
#include "PeakValleySuperCoefficient.h"
#include "RunAxisSeriesCache.h"
#include "SampleMaker.h"
#include "StreamMessage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

const wchar_t* const kAlgorithms[] = {L"NumberedAlgorithm", L"MinimumAlgorithm", L"CountAlgorithm",
                                      L"AverageAlgorithm"};

// A current test with one run of `samples` samples holding `peaks` humps of varying height, and a peak
// coefficient over the whole run.
class PeakRun {
public:
    PeakRun(std::int32_t samples, std::int32_t peaks) {
        gKvTestPtr = KvTestPtr(new KvTest);
        m_run = MakeCounted<KvRun>();
        CoefficientSampleList& list = m_run->samples();
        list.reserve(static_cast<std::size_t>(samples));
        const double pi = std::acos(-1.0);
        for (std::int32_t i = 0; i < samples; ++i) {
            const double phase = static_cast<double>(i) * peaks / samples;
            StreamMessagePtr sample = MakeSample();
            sample->m_sn = 1;
            sample->m_ts = i;
            sample->m_fd = static_cast<float>(i) * 0.001f;
            sample->m_l = static_cast<float>((1.0 + 0.5 * std::sin(std::floor(phase) * 0.7)) *
                                             std::fabs(std::sin(pi * phase)));
            list.push_back(sample);
            // The peer's answer: each hump's top, found by the hump it was made in.
            const std::size_t hump = static_cast<std::size_t>(std::min<double>(std::floor(phase), peaks - 1));
            if (m_tops.size() <= hump)
                m_tops.resize(hump + 1, 0.0);
            m_tops[hump] = std::max(m_tops[hump], static_cast<double>(sample->m_l));
        }
        // A run the test shows and selects, as the coefficients of a run on screen are computed.
        m_run->setSelected(1);
        m_run->coefficients() = {Anchor(L"A", 0.0), Anchor(L"B", samples - 1.0)};
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->rebuildShownRuns();
        m_peaks = peaks;
    }
    ~PeakRun() {
        RunAxisSeriesCache::instance().clear();
        gKvTestPtr.reset();
    }

    KvCoefficientPtr coefficient(const wchar_t* algorithm) const {
        KvCoefficientPtr peak = MakeCounted<PeakSuperCoefficient>(1, 1, algorithm);
        peak->setSensitivity(10.0);
        // The numbered search walks to the last peak, as far as the others go.
        peak->setIndexConstraint(m_peaks);
        peak->clearScopes();
        peak->addScope(AnchoredScope(L"BeginAtFixedOfs", L"A"));
        peak->addScope(AnchoredScope(L"EndAtFixedOfs", L"B"));
        return peak;
    }
    void compute(KvCoefficient& coefficient) const { coefficient.computeResult(m_run->runId(), std::as_const(*m_run).samples()); }

    // The floor: one pass over the series the algorithms search.
    double plainPass() const {
        const CurveSeries* series = RunAxisSeriesCache::instance().axisSeries(1, std::as_const(*m_run).samples(), 1, {});
        double low = series->front().y;
        double high = low;
        for (const SeriesPoint& point : *series) {
            low = std::min(low, point.y);
            high = std::max(high, point.y);
        }
        return high - low;
    }

    // What each algorithm must answer, from the humps as they were made: the last one's top (the numbered
    // search walks to it), the lowest top, the count, the mean top.
    double expected(std::int64_t algorithm) const {
        switch (algorithm) {
        case 0:
            return m_tops.back();
        case 1:
            return *std::min_element(m_tops.begin(), m_tops.end());
        case 2:
            return static_cast<double>(m_tops.size());
        default: {
            double sum = 0.0;
            for (const double top : m_tops)
                sum += top;
            return sum / static_cast<double>(m_tops.size());
        }
        }
    }

private:
    KvRunPtr m_run;
    std::int32_t m_peaks = 0;
    std::vector<double> m_tops;
};

// Milliseconds of one computation (the series kept) and of the plain pass, in turn.
void TimeBoth(const PeakRun& run, KvCoefficient& coefficient, int rounds, double& oursMs, double& floorMs) {
    run.compute(coefficient); // builds the series once
    Clock::duration ours{};
    Clock::duration floor{};
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        run.compute(coefficient);
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(run.plainPass());
        floor += Clock::now() - middle;
        ours += middle - start;
    }
    oursMs = std::chrono::duration<double, std::milli>(ours).count() / rounds;
    floorMs = std::chrono::duration<double, std::milli>(floor).count() / rounds;
}

// Args: samples, peaks, algorithm index.
void BM_PeakAlgorithm(benchmark::State& state) {
    const Program program;
    const PeakRun run(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    const KvCoefficientPtr coefficient = run.coefficient(kAlgorithms[state.range(2)]);
    double ours = 0.0;
    double floor = 0.0;
    for (auto _ : state)
        TimeBoth(run, *coefficient, 3, ours, floor);
    const double expected = run.expected(state.range(2));
    const bool found = coefficient->isValueSet() && std::fabs(coefficient->valueHolder()->toDouble() -
                                                              expected) <= 1e-5 * std::fabs(expected);
    if (!found)
        state.SkipWithError("the peaks found are not the humps the run was made with");
    const std::wstring algorithm = coefficient->getCurrentAlgorithmId();
    state.SetLabel(std::string(algorithm.begin(), algorithm.end()));
    state.counters["ours_ms"] = ours;
    state.counters["plain_pass_ms"] = floor;
    state.counters["ratio"] = ours / floor;
    state.counters["found_as_made"] = found ? 1 : 0;
}

void PeakArguments(benchmark::internal::Benchmark* benchmark) {
    const std::int64_t runs[][2] = {{10000, 10}, {10000, 1000}, {100000, 100}, {1000000, 10},
                                    {1000000, 10000}, {5000000, 10000}};
    for (const auto& run : runs)
        for (std::int64_t algorithm = 0; algorithm < 4; ++algorithm)
            benchmark->Args({run[0], run[1], algorithm});
}
BENCHMARK(BM_PeakAlgorithm)->Apply(PeakArguments)->Iterations(1)->Unit(benchmark::kMillisecond);

// The growth itself: each algorithm's time at 1e4 to 5e6 samples (1000 samples a peak), fitted as
// time = c x samples^exponent on the logarithms; the plain pass's exponent beside it.
void BM_PeakAlgorithmGrowth(benchmark::State& state) {
    const Program program;
    const std::int32_t sizes[] = {10000, 100000, 1000000, 5000000};
    bool found = true;
    for (auto _ : state) {
        std::vector<double> x;
        std::vector<std::vector<double>> ours(4);
        std::vector<double> floor;
        for (const std::int32_t size : sizes) {
            const PeakRun run(size, size / 1000);
            x.push_back(std::log(static_cast<double>(size)));
            double floorMs = 0.0;
            for (int algorithm = 0; algorithm < 4; ++algorithm) {
                const KvCoefficientPtr coefficient = run.coefficient(kAlgorithms[algorithm]);
                double oursMs = 0.0;
                TimeBoth(run, *coefficient, size >= 1000000 ? 2 : 20, oursMs, floorMs);
                const double expected = run.expected(algorithm);
                if (!coefficient->isValueSet() ||
                    std::fabs(coefficient->valueHolder()->toDouble() - expected) > 1e-5 * std::fabs(expected))
                    found = false;
                ours[static_cast<std::size_t>(algorithm)].push_back(std::log(oursMs));
            }
            floor.push_back(std::log(floorMs));
        }
        const auto exponent = [&x](const std::vector<double>& y) {
            const double n = static_cast<double>(x.size());
            double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                sx += x[i];
                sy += y[i];
                sxx += x[i] * x[i];
                sxy += x[i] * y[i];
            }
            return (n * sxy - sx * sy) / (n * sxx - sx * sx);
        };
        const char* const names[] = {"numbered", "minimum", "count", "average"};
        for (int algorithm = 0; algorithm < 4; ++algorithm)
            state.counters[std::string("exponent_") + names[algorithm]] =
                exponent(ours[static_cast<std::size_t>(algorithm)]);
        state.counters["exponent_plain_pass"] = exponent(floor);
    }
    if (!found)
        state.SkipWithError("the peaks found are not the humps the run was made with");
    state.counters["found_as_made"] = found ? 1 : 0;
}
BENCHMARK(BM_PeakAlgorithmGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
