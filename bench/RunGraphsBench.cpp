// Run graphs and the steps list, each beside a peer in the same run.
//
// Goals: KvRun::fillGraph of a 5M-sample run into the recording graph at most 100 ms in an optimised
// build and within 2.5x of the peer, which copies the same samples' points into a vector in a bare loop;
// a visible page of ten step rows (brackets, cards, names, row summaries, badges) painted in at most
// 5 ms, beside ten plain rounded cards with one text each (five times fewer texts).
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "RecordingRunGraph.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "WideTextFormat.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"bench-run"); }
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
};

// Ours and the peer in turn, in milliseconds per call. One untimed call of each first, so neither pays
// the first touch of its output's pages inside the timing.
template <class Ours, class Peer>
void InTurnsMs(benchmark::State& state, const char* peerName, Ours&& ours, Peer&& peer) {
    ours();
    peer();
    Clock::duration oursTime{};
    Clock::duration peerTime{};
    std::int64_t calls = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours();
        const Clock::time_point middle = Clock::now();
        peer();
        peerTime += Clock::now() - middle;
        oursTime += middle - start;
        ++calls;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / calls;
    const double peerMs = std::chrono::duration<double, std::milli>(peerTime).count() / calls;
    state.counters["ours_ms"] = oursMs;
    state.counters[std::string(peerName) + "_ms"] = peerMs;
    state.counters["ratio"] = oursMs / peerMs;
}

void BM_FillGraph(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    KvRunPtr run = MakeCounted<KvRun>();
    const auto count = static_cast<std::int32_t>(state.range(0));
    run->samples().reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        StreamMessagePtr sample = MakeSample(); // pooled, as the program makes them
        sample->m_ts = i;
        sample->m_l = static_cast<float>(i) * 0.001f;
        sample->m_fd = static_cast<float>(i) * 0.0001f;
        sample->m_cc = i & 7;
        run->samples().push_back(sample);
    }
    const RunGraphPtr graph(new RecordingRunGraph(2));
    std::vector<RecordingRunGraph::Point> bare;
    InTurnsMs(
        state, "bare_copy", [&] { benchmark::DoNotOptimize(run->fillGraph(1, graph)); },
        [&] {
            bare.clear();
            for (const StreamMessagePtr& sample : run->samples())
                bare.push_back({static_cast<double>(sample->m_fd), static_cast<double>(sample->m_l), sample->m_cc});
            benchmark::DoNotOptimize(bare.data());
        });
    // The graph holds every sample's point, as the bare copy made them.
    const auto& filled = static_cast<const RecordingRunGraph&>(*graph).m_points;
    if (filled.size() != bare.size() || !std::equal(filled.begin(), filled.end(), bare.begin(), [](const auto& a, const auto& b) {
            return a.x == b.x && a.y == b.y;
        }))
        state.SkipWithError("the graph does not hold the run's load over distance");
}
BENCHMARK(BM_FillGraph)->Arg(5000000)->Iterations(5)->Unit(benchmark::kMillisecond);

// A step with a name, two summary coefficients and a range over the first four rows.
class BenchStep : public KvTestStep {
public:
    explicit BenchStep(std::int32_t n) : m_n(n) {}
    std::wstring className() const override { return m_n == 0 ? L"KvPreTestStep" : L"KvPauseStep"; }
    std::wstring shortName() const override { return L"P"; }
    std::wstring fullName() const override { return FormatWideText(L"Pull to load %d", m_n); }
    std::vector<KvCoefficientPtr> rowCoefficients() const override { return m_shown; }
    bool repeatRange(StepRange& range) const override {
        if (m_n != 3)
            return false;
        range = {1, 4, 1, 0, 0, 255};
        return true;
    }
    std::vector<KvCoefficientPtr> m_shown;
    std::int32_t m_n;
};

void BM_StepsListPage(benchmark::State& state) {
    SmartCountedPtr<NimbralOSMain> osMain(new BenchOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    KvTest test;
    for (std::int32_t n = 0; n < 10; ++n) {
        auto* step = new BenchStep(n);
        for (const wchar_t* label : {L"Load", L"Speed"}) {
            KvCoefficientPtr coefficient = MakeCounted<KvCoefficient>();
            coefficient->setLabel(label);
            coefficient->setValueHolder(MakeCounted<CoefficientField>(label, L"12.5", 1));
            step->m_shown.push_back(coefficient);
        }
        test.steps().push_back(KvTestStepPtr(step));
        step->setStepNo(n + 1);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 10 * KvTest::kStepRowHeight);
    {
        NimbralOSXPDeviceContext dc(surface);
        // The list's own clip, as a list window paints within: the brackets' clip is let go back to it
        // (without one, it would stay and hide every card after it).
        dc.clipToRect(0, 0, 800, 10 * KvTest::kStepRowHeight);
        const SmartCountedPtr<NimbralOSTextStyle> style = osMain->newTextStyle(L"Segoe UI Semibold", 28, 0);
        InTurnsMs(
            state, "plain_cards",
            [&] {
                test.drawRangeBrackets(dc, {20, 0, 800, 10 * KvTest::kStepRowHeight}, 0);
                for (int row = 0; row < 10; ++row)
                    test.drawCell(dc, row, {20, row * KvTest::kStepRowHeight, 800, (row + 1) * KvTest::kStepRowHeight});
                cairo_surface_flush(surface);
            },
            [&] {
                for (int row = 0; row < 10; ++row) {
                    const int top = row * KvTest::kStepRowHeight;
                    dc.fillRoundRectSmooth(25, top + 5, 783, top + 69, 40, {224, 224, 224, 0, false});
                    dc.drawTextLeft(109, top + 5, 260, top + 69, {0, 0, 0, 0, false}, L"Pull to load", style);
                }
                cairo_surface_flush(surface);
            });
        // Ours drawn once more on a cleared picture: every one of the ten rows shows its texts.
        cairo_t* const clear = cairo_create(surface);
        cairo_set_source_rgb(clear, 1, 1, 1);
        cairo_paint(clear);
        cairo_destroy(clear);
        test.drawRangeBrackets(dc, {20, 0, 800, 10 * KvTest::kStepRowHeight}, 0);
        for (int row = 0; row < 10; ++row)
            test.drawCell(dc, row, {20, row * KvTest::kStepRowHeight, 800, (row + 1) * KvTest::kStepRowHeight});
        if (RowsWithoutText(surface, 20, 0, 800, KvTest::kStepRowHeight, 10) != 0)
            state.SkipWithError("a step row was drawn without its texts");
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_StepsListPage)->Unit(benchmark::kMillisecond);

} // namespace
