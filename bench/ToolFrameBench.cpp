// One screen frame of the graph tools: the hook and the passes 200, 0, 15, 10, 20 and 30 of five break
// tools and five peak tools on the load-distance graph of one run, two of them selected, beside one
// plain pass over the run's series (what a frame would cost if it scanned the run once).
//
// Goals: a frame at most 2 ms ("ours_ms" <= 2) at 1M samples, and within 2x between 1e4 and 1e6
// samples: what a frame reads of the run is kept between frames.
//
// A pane frame of three views (load/distance, load/time, distance/time) with ten slope, point,
// difference, average, extreme and envelope tools on the same run: at most 16 ms at 1M samples.
#include "AverageVisualTool.h"
#include "BreakVisualTool.h"
#include "DeltaVisualTool.h"
#include "EnvelopeVisualTool.h"
#include "MinMaxVisualTool.h"
#include "PointVisualTool.h"
#include "SlopeVisualTool.h"
#include "CurveAnalysisBenchSupport.h"
#include "KvTest.h"
#include "PeakValleyVisualTool.h"
#include "RunAxisSeriesCache.h"
#include "SampleMaker.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>
#include <utility>

namespace {

constexpr std::int32_t kLoadDistance = 2;

// A current test with one selected run: the load rises to 1000 N over the first tenth, holds with a
// ripple of fifty peaks, and falls by nine tenths over the last twentieth.
class ToolRun {
public:
    explicit ToolRun(std::int32_t count) {
        gKvTestPtr = KvTestPtr(new KvTest);
        m_run = MakeCounted<KvRun>();
        CoefficientSampleList& list = m_run->samples();
        list.reserve(static_cast<std::size_t>(count));
        const std::int32_t top = count / 10;
        const std::int32_t fall = count - count / 20;
        for (std::int32_t i = 0; i < count; ++i) {
            StreamMessagePtr sample = MakeSample();
            sample->m_sn = 1;
            sample->m_ts = i;
            sample->m_fd = static_cast<float>(i) * 1000.0f / static_cast<float>(count);
            float load = 1000.0f + 20.0f * std::sin(static_cast<float>(i) * 314.159f / static_cast<float>(count));
            if (i < top)
                load = 1000.0f * static_cast<float>(i) / static_cast<float>(top);
            else if (i >= fall)
                load = 1000.0f - 900.0f * static_cast<float>(i - fall) / static_cast<float>(count - fall);
            sample->m_l = load;
            list.push_back(sample);
        }
        m_run->setSelected(1);
        gKvTestPtr->runs().push_back(m_run);
        gKvTestPtr->rebuildShownRuns();
    }
    ~ToolRun() {
        RunAxisSeriesCache::instance().clear();
        gKvTestPtr.reset();
    }
    const CurveSeries& series() const {
        return *RunAxisSeriesCache::instance().axisSeries(1, std::as_const(*m_run).samples(), 1, {});
    }

private:
    KvRunPtr m_run;
};

// A tool placed over the run from 10% to 99% of its distance and computed there; a break is a fall by half.
void Place(VisualTool& tool) {
    tool.addFixedOffsetScopesForGraphKind(kLoadDistance);
    for (std::int32_t i = 0; i < tool.coefficientCount(); ++i) {
        const KvCoefficientPtr coefficient = tool.coefficientAt(i);
        coefficient->getScope(0)->fromOffset()->fromWideString(L"100.0");
        if (const KvScopePtr end = coefficient->getScope(1))
            end->fromOffset()->fromWideString(L"990.0");
        coefficient->setPercentDrop(50.0);
    }
    tool.computeOnSelectedRun();
    tool.setSelected(false);
    tool.m_editState = GraphAnnotation::kEditNone;
}

void DrawFrame(std::vector<std::unique_ptr<VisualTool>>& tools, GraphAnnotation::Context& context,
               std::int32_t graphKind = kLoadDistance) {
    for (const std::unique_ptr<VisualTool>& tool : tools) {
        tool->annotationHook(context, graphKind);
        tool->drawPass200(context, graphKind);
        tool->drawPass0(context, graphKind);
        tool->drawPass15(context, graphKind);
        tool->drawPass10(context, graphKind);
        tool->drawPass20(context, graphKind);
        tool->drawPass30(context, graphKind);
    }
}

// One view's device and its mapping onto 1000 by 400 pixels.
struct Screen {
    Screen() {
        mapping.m_bounds = Vantrel::Geometry::RectangularPrism({0.0, 0.0, 0.0}, 1000.0, 1100.0, 0.0);
    }
    Vantrel::OSIndependence::XP2::DeviceContext device;
    Vantrel::Transforms::CoordinateMapping mapping =
        Vantrel::Transforms::MappingOnto({0.0, 0.0, 1000.0, 1100.0}, {0.0, 0.0, 1000.0, 400.0});
    GraphAnnotation::Context context{device, mapping};
};

void BM_ToolFrame(benchmark::State& state) {
    Program program;
    const ToolRun run(static_cast<std::int32_t>(state.range(0)));
    std::vector<std::unique_ptr<VisualTool>> tools;
    for (int i = 0; i < 5; ++i) {
        tools.push_back(std::make_unique<BreakVisualTool>(CurvePosition(), CurvePosition(), false, kLoadDistance,
                                                          L"BreakDropAlgorithm"));
        tools.push_back(std::make_unique<PeakVisualTool>(CurvePosition(), false, kLoadDistance, L"NumberedAlgorithm",
                                                         1.0, 1 + i));
    }
    for (const std::unique_ptr<VisualTool>& tool : tools)
        Place(*tool);
    tools[0]->setSelected(true);
    tools[1]->setSelected(true);
    Screen screen;
    GraphAnnotation::Context& context = screen.context;
    DrawFrame(tools, context); // the first frame keeps what the run gives
    TimeBesidePlainPass(
        state, [] {}, [&] { DrawFrame(tools, context); }, [&]() -> const CurveSeries& { return run.series(); });
    // Each tool draws its result: a break in the last twentieth, where the load falls, and a peak on a
    // crest of the ripple.
    double withResults = 0.0;
    const double count = static_cast<double>(state.range(0));
    bool onCurve = true;
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const KvCoefficientPtr result = tools[i]->coefficientAt(0);
        const double index = result->getResultIndex();
        withResults += tools[i]->isValueSet() && index >= 0.0 ? 1.0 : 0.0;
        if (i % 2 == 0)
            onCurve = onCurve && index >= count - count / 20 - 1;
        else
            onCurve = onCurve && result->valueHolder()->toDouble() > 1015.0;
    }
    state.counters["tools_with_results"] = withResults;
    if (withResults != static_cast<double>(tools.size()))
        state.SkipWithError("a tool found no result");
    else if (!onCurve)
        state.SkipWithError("a break is not where the load falls or a peak not on a crest");
}

// Ten measuring tools over the three views of a pane, each view drawn as the pane draws it.
void BM_MeasuringToolPaneFrame(benchmark::State& state) {
    Program program;
    const ToolRun run(static_cast<std::int32_t>(state.range(0)));
    const CurvePosition p;
    std::vector<std::unique_ptr<VisualTool>> tools;
    tools.push_back(std::make_unique<SlopeVisualTool>(p, p, false, kLoadDistance, L"SlopeFitAlgorithm"));
    tools.push_back(std::make_unique<SlopeVisualTool>(p, p, false, kLoadDistance, L"SlopeTwoPointAlgorithm"));
    tools.push_back(std::make_unique<PointVisualTool>(p, false, kLoadDistance, L"LimitAlgorithm"));
    tools.push_back(std::make_unique<DeltaVisualTool>(p, p, false, kLoadDistance, L"TbDelta"));
    tools.push_back(std::make_unique<DeltaMultiRunTool>(p, p, false, kLoadDistance));
    tools.push_back(std::make_unique<AverageVisualTool>(p, p, false, kLoadDistance, L"TbMinMaxAvg"));
    tools.push_back(std::make_unique<AverageMultiRunTool>(p, p, false, kLoadDistance));
    tools.push_back(std::make_unique<MinMaxVisualTool>(p, p, false, kLoadDistance, false, L"TbMinMax"));
    tools.push_back(std::make_unique<MinMaxMultiRunTool>(p, p, false, kLoadDistance, true));
    tools.push_back(std::make_unique<EnvelopeVisualTool>(p, p, false, kLoadDistance, L"TbEnvelope"));
    for (const std::unique_ptr<VisualTool>& tool : tools)
        Place(*tool);
    tools[0]->setSelected(true);
    tools[3]->setSelected(true);
    constexpr std::int32_t kViews[] = {kLoadDistance, 1, 0};
    Screen screens[3];
    const auto frame = [&] {
        for (int view = 0; view < 3; ++view)
            DrawFrame(tools, screens[view].context, kViews[view]);
    };
    frame(); // the first frame keeps what the run gives
    TimeBesidePlainPass(state, [] {}, frame, [&]() -> const CurveSeries& { return run.series(); });
    double withResults = 0.0;
    for (const std::unique_ptr<VisualTool>& tool : tools)
        withResults += tool->isValueSet() ? 1.0 : 0.0;
    state.counters["tools_with_results"] = withResults;
    if (withResults != static_cast<double>(tools.size()))
        state.SkipWithError("a tool found no result");
}

} // namespace

BENCHMARK(BM_MeasuringToolPaneFrame)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_ToolFrame)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(500);
