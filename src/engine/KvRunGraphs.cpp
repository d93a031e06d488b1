// The run's graphs: making, filling and colouring them, and anchoring points to the run's curve.
#include "KvRun.h"

#include "CoefficientTestContext.h"
#include "CurveSeriesKeeper.h"
#include "KvTest.h"
#include "RunCurve.h"
#include "StreamMessage.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double kGraphNear = 5e-8;
constexpr std::int32_t kNotHere = -1;

struct GraphAxes {
    const wchar_t* xChannel;
    std::int32_t xKind;
    const wchar_t* yChannel;
    std::int32_t yKind;
};

// By graph kind; "M" is kept as it is, the other names are phrase keys.
constexpr std::array<GraphAxes, 8> kGraphAxes{{
    {L"DroT", 3, L"DroD", 2},
    {L"DroT", 3, L"DroL", 1},
    {L"DroD", 2, L"DroL", 1},
    {L"SuperStrain", 5, L"SuperStress", 4},
    {L"DroT", 3, L"SuperStress", 4},
    {L"DroT", 3, L"SuperStrain", 5},
    {L"DroT", 3, L"M", 35},
    {L"DroD", 2, L"M", 35},
}};

std::wstring ChannelName(const wchar_t* key) {
    if (std::wstring(key) == L"M")
        return key;
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}

bool IsMassGraph(std::int32_t graphKind) {
    return graphKind == 6 || graphKind == 7;
}

// Mass is always pulled.
std::int32_t GraphDirection(std::int32_t graphKind, std::int32_t loadDirection) {
    return IsMassGraph(graphKind) ? 1 : loadDirection;
}

// The given point with the graph kind's axes, and the series to search, or null when the run's curve
// cannot be searched.
const CurveSeries* PrepareSearch(const KvRun& run, const ZendalDataGuid& runId, double x, double y,
                                 std::int32_t graphKind, CurvePosition& position) {
    position.x = x;
    position.y = y;
    const CoefficientSampleList& samples = run.samples();
    if (graphKind >= 0 && graphKind < static_cast<std::int32_t>(kGraphAxes.size())) {
        const GraphAxes& axes = kGraphAxes[static_cast<std::size_t>(graphKind)];
        position.xChannel = ChannelName(axes.xChannel);
        position.yChannel = ChannelName(axes.yChannel);
        position.xKind = axes.xKind;
        position.yKind = axes.yKind;
    }
    static_cast<void>(gKvTestPtr.operator->());
    const std::int32_t direction = CoefficientTestContext::current().loadDirection();
    if (direction == 0 || samples.size() < 2)
        return nullptr;
    static CurveSeriesKeeper keeper(1);
    const CurveSeries* series = keeper.runSeries(graphKind, run, direction, CollectRunShapeParameters(runId, &run));
    return series && !series->empty() ? series : nullptr;
}

} // namespace

// The run's list as its graphs read it: the run's own while the run holds it as the graphs were filled
// from it (grown at the end only), else a copy of the list as it was then. Shared by every graph filled
// from the list; GUI thread, as its run.
class RunGraphSamples {
public:
    explicit RunGraphSamples(const KvRun& run) : m_run(&run) {}
    // The run while its own list is read; null once the copy is.
    const KvRun* run() const { return m_run; }
    const std::vector<StreamMessagePtr>& list() const { return m_run ? m_run->samples() : m_kept; }
    void keep() {
        if (!m_run)
            return;
        m_kept = m_run->samples();
        m_run = nullptr;
    }

private:
    const KvRun* m_run;
    std::vector<StreamMessagePtr> m_kept;
};

namespace {

// One graph kind's points of a run's list, computed from the samples as the graph asks for them.
class RunKindPoints final : public RunGraphPoints {
public:
    RunKindPoints(std::shared_ptr<const RunGraphSamples> samples, const SettledSeries& series)
        : m_samples(std::move(samples)), m_series(series) {}

    std::size_t size() const override { return m_samples->list().size(); }

    RunGraphPoint at(std::size_t index) const override {
        const CoefficientSampleList& list = m_samples->list();
        SeriesPoint point;
        SettledSeriesPoints(m_series, list, index, index + 1, &point);
        return {point.x, point.y, list[index]->m_cc};
    }

    // A pass over the run's own list reads its packed fields, not every sample through its pointer.
    void read(std::size_t first, std::size_t end, const BlockTaker& take) const override {
        if (const KvRun* const run = m_samples->run())
            SettledRunSeriesBlocks(m_series, *run, first, end, take);
        else
            SettledSeriesBlocks(m_series, m_samples->list(), first, end, take);
    }

    void readExtents(std::size_t first, std::size_t end, const ExtentTaker& extent,
                     const BlockTaker& take) const override {
        if (const KvRun* const run = m_samples->run())
            SettledRunSeriesExtents(m_series, *run, first, end, extent, take);
        else
            SettledSeriesBlocks(m_series, m_samples->list(), first, end, take);
    }

private:
    std::shared_ptr<const RunGraphSamples> m_samples;
    SettledSeries m_series;
};

} // namespace

void KvRun::keepGraphSamples() {
    if (!m_graphSamples)
        return;
    // Only graphs still reading the list need its copy.
    if (m_graphSamples.use_count() > 1)
        m_graphSamples->keep();
    m_graphSamples.reset();
}

void KvRun::addGraph(std::int32_t loadDirection, std::int32_t graphKind) {
    RunGraphPtr graph = MakeRunGraph(graphKind);
    if (!graph)
        return;
    graph->clear();
    fillGraph(loadDirection, graph);
    graph->resetPlotRange();
    graph->setRunColour({m_appliedColour.red, m_appliedColour.green, m_appliedColour.blue, 0, false});
    m_graphs.push_back(graph);
}

void KvRun::clearGraphs() {
    m_graphs.clear();
}

bool KvRun::fillGraph(std::int32_t loadDirection, const RunGraphPtr& graph) {
    graph->clear();
    graph->forgetRunFill();
    graph->setRunKey(m_runId);
    const std::int32_t kind = graph->graphKind();
    return addGraphPoints(*graph, GraphDirection(kind, loadDirection), 0, false,
                          CollectRunShapeParameters(m_runId, this));
}

bool KvRun::updateGraph(std::int32_t loadDirection, const RunGraphPtr& graph) {
    const RunGraphFill kept = graph->runFill();
    const std::int32_t kind = graph->graphKind();
    const std::int32_t direction = GraphDirection(kind, loadDirection);
    if (kept.listStamp != m_listStamp || kept.samples > m_samples.size() || kept.direction != direction)
        return fillGraph(loadDirection, graph);
    // A changed gauge length or area changes every point: those graphs are refilled.
    const RunShapeParameters shape = CollectRunShapeParameters(m_runId, this);
    double length = 0.0;
    double area = 0.0;
    if (!SeriesDivisors(kind, shape, length, area) || length != kept.length || area != kept.area ||
        !graph->reopenForAppend(kept.samples))
        return fillGraph(loadDirection, graph);
    graph->setRunKey(m_runId);
    return addGraphPoints(*graph, direction, kept.samples, kept.outside, shape);
}

bool KvRun::addGraphPoints(RunGraph& graph, std::int32_t direction, std::size_t first, bool outside,
                           const RunShapeParameters& shape) {
    const std::int32_t kind = graph.graphKind();
    // The graph reads its points from the samples: a whole series of a long run per graph kind would
    // cost more than the samples.
    SettledSeries series;
    const bool built = SettleSeries(kind, direction, shape, series) && !m_samples.empty();
    if (built) {
        if (!m_graphSamples)
            m_graphSamples = std::make_shared<RunGraphSamples>(*this);
        outside |= graph.addRunPoints(std::make_shared<RunKindPoints>(m_graphSamples, series), first,
                                      m_samples.size());
    }
    graph.buildThinnedPoints(1.0);
    RunGraphFill fill;
    if (built && SeriesDivisors(kind, shape, fill.length, fill.area)) {
        fill.listStamp = m_listStamp;
        fill.samples = m_samples.size();
        fill.direction = direction;
        fill.outside = outside;
    }
    graph.setRunFill(fill);
    return outside;
}

void GraphWidenToData(const RunGraphPtr& graph) {
    if (graph)
        graph->extendPlotRange();
}

RunColour KvRun::colourForIndex(std::int32_t runIndex) {
    const std::int32_t c = runIndex < 7 ? 0 : (runIndex / 7 + 1) * 32;
    struct Mix {
        std::int32_t red, green, blue;
    };
    constexpr std::int32_t kC = -1; // stands for c
    constexpr std::array<Mix, 7> kMixes{{
        {kC, kC, kC}, {kC, 255, kC}, {255, kC, 255}, {255, 165, kC}, {255, kC, kC}, {kC, 128, 128}, {kC, 255, 255},
    }};
    const Mix& mix = kMixes[static_cast<std::size_t>(((runIndex % 7) + 7) % 7)];
    auto pick = [c](std::int32_t component) { return component == kC ? c : component; };
    RunColour colour;
    colour.red = pick(mix.red);
    colour.green = pick(mix.green);
    colour.blue = pick(mix.blue);
    return colour;
}

void KvRun::setColourByIndex(std::int32_t runIndex) {
    m_runColour = colourForIndex(runIndex);
    for (const RunGraphPtr& graph : m_graphs)
        if (graph)
            graph->setRunColour({m_runColour.red, m_runColour.green, m_runColour.blue, 0, false});
    m_appliedColour = m_runColour;
}

CurvePosition KvRun::curvePositionAtX(double x, double y, std::int32_t graphKind) const {
    return searchCurve(
        x, y, graphKind,
        [x, y](const SeriesPoint& point) -> std::int32_t {
            if (std::fabs(point.x - x) <= kGraphNear || point.x > x)
                return y >= point.y ? 5 : 6;
            return kNotHere;
        },
        6);
}

CurvePosition KvRun::curvePositionAtY(double x, double y, std::int32_t graphKind) const {
    return searchCurve(
        x, y, graphKind,
        [y](const SeriesPoint& point) -> std::int32_t {
            if (std::fabs(point.y - y) <= kGraphNear)
                return 0;
            return point.y > y ? 6 : kNotHere;
        },
        5);
}

CurvePosition KvRun::searchCurve(double x, double y, std::int32_t graphKind,
                                 const std::function<std::int32_t(const SeriesPoint&)>& anchorAt,
                                 std::int32_t anchorPastEnd) const {
    CurvePosition position;
    if (m_samples.empty())
        return position;
    const CurveSeries* series = PrepareSearch(*this, m_runId, x, y, graphKind, position);
    if (!series)
        return position;
    for (std::size_t i = 0; i < series->size(); ++i) {
        const std::int32_t anchor = anchorAt((*series)[i]);
        if (anchor != kNotHere) {
            position.sampleIndex = static_cast<std::int32_t>(i);
            position.anchor = anchor;
            return position;
        }
    }
    position.sampleIndex = static_cast<std::int32_t>(series->size() - 1);
    position.anchor = anchorPastEnd;
    return position;
}

KvRunPtr CurrentTestSelectedRun() {
    if (!gKvTestPtr)
        return {};
    const std::vector<KvRunPtr>& runs = gKvTestPtr->runs();
    const auto selected =
        std::find_if(runs.begin(), runs.end(), [](const KvRunPtr& run) { return run && run->isSelected() != 0; });
    return selected == runs.end() ? KvRunPtr() : *selected;
}

bool SelectedRunCurvePoints(std::int32_t graphKind, std::vector<Vantrel::Geometry::Point2>& points) {
    const KvRunPtr selected = CurrentTestSelectedRun();
    if (!selected || !selected->hasSamples())
        return false;
    const KvRun& run = *selected;
    CurveSeries series;
    if (!BuildRunSeriesByIndex(graphKind, run, series, gKvTestPtr->loadDirection(),
                            CollectRunShapeParameters(run.runId(), &run)))
        return false;
    points.clear();
    points.reserve(series.size());
    for (const SeriesPoint& point : series)
        points.push_back({point.x, point.y});
    return true;
}
