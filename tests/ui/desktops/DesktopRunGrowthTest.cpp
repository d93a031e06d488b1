// The recorded run's graphs while the run grows frame by frame: whatever the frames hand over, each graph
// holds what a whole refill of the run would give it, checked against a refill written out here from the
// graph rules (reset, add point, widen when a point fell outside) without the run's own code.

#include "DesktopsTestSupport.h"

#include "Graph.h"
#include "KvRun.h"
#include "KvTest.h"
#include "RunCurve.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace {

using Vantrel::GraphicalObjects::Graph;
using Range = std::array<double, 4>;

constexpr double kNoLow = 1000000.0;
constexpr double kNoHigh = -1000000.0;

// A sample step whose gauge length the test may change; the area stays.
class ShapeSources : public RunCurveSources {
public:
    bool hasSampleStep() const override { return true; }
    bool gaugeLength(const RunShapeParameters&, double& length) const override {
        length = m_length;
        return true;
    }
    bool crossSectionalArea(const RunShapeParameters&, double& area) const override {
        area = m_area;
        return true;
    }
    double m_length = 50.0;
    double m_area = 12.5;
};

// The refilled graph: every sample's point in order, the data range folded from the sentinels, and the
// plot range widened from the sentinels once any point fell outside them.
struct Refill {
    std::vector<Graph::Point> points;
    Range data{kNoLow, kNoHigh, kNoLow, kNoHigh};
    Range plot{kNoLow, kNoHigh, kNoLow, kNoHigh};
};

Refill RefillOf(const KvRun& run, std::int32_t kind, const ShapeSources& shape) {
    Refill refill;
    const std::vector<StreamMessagePtr>& samples = run.samples();
    // The test pulls, so no series is mirrored.
    bool outside = false;
    for (const StreamMessagePtr& sample : samples) {
        const double time =
            (static_cast<double>(sample->m_ts) - static_cast<double>(samples.front()->m_ts)) / 1000.0;
        const double fd = sample->m_fd;
        const double load = sample->m_l;
        double x = 0.0;
        double y = 0.0;
        switch (kind) {
        case 0:
            x = time, y = fd;
            break;
        case 1:
            x = time, y = load;
            break;
        case 2:
            x = fd, y = load;
            break;
        case 3:
            x = static_cast<float>(fd / shape.m_length);
            y = static_cast<float>(load / shape.m_area);
            break;
        case 5:
            x = time, y = fd / shape.m_length;
            break;
        case 6:
            x = time, y = sample->m_e2;
            break;
        default:
            x = fd, y = sample->m_e2;
            break;
        }
        outside |= y > refill.plot[3] || y < refill.plot[2] || x > refill.plot[1] || x < refill.plot[0];
        refill.points.push_back({x, y, sample->m_cc});
        refill.data = {std::min(refill.data[0], x), std::max(refill.data[1], x), std::min(refill.data[2], y),
                       std::max(refill.data[3], y)};
    }
    if (outside)
        refill.plot = {std::min(refill.plot[0], refill.data[0]), std::max(refill.plot[1], refill.data[1]),
                       std::min(refill.plot[2], refill.data[2]), std::max(refill.plot[3], refill.data[3])};
    return refill;
}

// Where the graph differs from the refill; empty when it does not.
std::string Difference(const Graph& graph, const Refill& refill) {
    const Graph::Points points = graph.points();
    if (points.size() != refill.points.size())
        return "holds " + std::to_string(points.size()) + " points, not " +
               std::to_string(refill.points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].m_x != refill.points[i].m_x || points[i].m_y != refill.points[i].m_y ||
            points[i].m_mark != refill.points[i].m_mark)
            return "point " + std::to_string(i) + " differs";
    if (Range{graph.m_dataXMin, graph.m_dataXMax, graph.m_dataYMin, graph.m_dataYMax} != refill.data)
        return "data range differs";
    if (Range{graph.m_plotXMin, graph.m_plotXMax, graph.m_plotYMin, graph.m_plotYMax} != refill.plot)
        return "plot range differs";
    if (!graph.segmentStarts().empty())
        return "segments kept";
    Graph fresh(graph.graphKind());
    fresh.clear();
    for (const Graph::Point& point : refill.points)
        fresh.addPoint(point.m_x, point.m_y, point.m_mark);
    fresh.buildThinnedPoints(1.0);
    if (graph.thinnedPoints() != fresh.thinnedPoints())
        return "display points differ";
    return {};
}

// A demonstration-stage pull: about 1 kHz, the crosshead moving on steadily, the load rising to a noisy
// plateau that dips below zero now and then, the mass channel wandering, the stream's mark off at times,
// and once a load far past the graphs' sentinels.
class StageProfile {
public:
    StreamMessagePtr next() {
        StreamMessagePtr sample = MakeSample();
        m_time += 1 + static_cast<std::int32_t>(m_random() % 3);
        m_distance += 0.002f + 0.001f * static_cast<float>(m_random() % 5);
        sample->m_ts = m_time;
        sample->m_d = m_distance;
        sample->m_fd = m_distance;
        const float noise = static_cast<float>(static_cast<int>(m_random() % 2001) - 1000) / 400.0f;
        sample->m_l = ++m_count == 3001 ? 2.5e6f : std::min(120.0f, 40.0f * m_distance) + noise - 1.0f;
        sample->m_e2 = static_cast<float>(m_random() % 1000) / 10.0f;
        sample->m_cc = m_count % 17 == 0 ? 0 : 1;
        return sample;
    }

private:
    std::mt19937 m_random{20240701};
    std::int32_t m_time = 5000;
    float m_distance = 0.0f;
    std::int32_t m_count = 0;
};

enum class Step {
    Frames,        // `count` samples over frames of `batch` new samples each
    RebuildGraphs, // the run's graphs are dropped; the next frame makes them again
    NewRun,        // the run is finished and kept; a new run starts
    GaugeLength,   // the sample step's gauge length changes
    ReplaceSample, // a sample in the middle of the list is replaced
    StopAndLoad,   // the test stops, takes a stored run's loaded samples and graphs, and runs on it
};

struct Event {
    Step step;
    std::size_t count = 0;
    std::size_t batch = 1;
};

struct GrowthCase {
    const char* name;
    std::vector<Event> events;
};

std::ostream& operator<<(std::ostream& out, const GrowthCase& growth) {
    return out << growth.name;
}

class DesktopRunGrowthTest : public DesktopFixture, public testing::WithParamInterface<GrowthCase> {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        Graph::installRunGraphMaker();
        m_test = MakeCounted<KvTest>();
        m_test->graphViews() = {KvGraphView{true, -1, {2, 1}, {}}, KvGraphView{true, -1, {0, 6}, {}},
                                KvGraphView{true, -1, {7, 3, 5}, {}}};
        gKvTestPtr = m_test;
        startRun();
    }
    void TearDown() override {
        m_test->setRunning(false);
        gKvTestPtr.reset();
        InstallRunGraphMaker(nullptr);
        DesktopFixture::TearDown();
    }

    void startRun() {
        m_run = MakeCounted<KvRun>();
        m_test->setCurrentRun(m_run);
        m_test->setRunning(true);
    }

    // One frame, then every graph of the recorded run against its refill. A frame that made the graphs
    // leaves their plot ranges from their data or from the newest error-free earlier run.
    void frameAndCompare(const std::string& where) {
        const bool making = m_run->graphs().empty();
        std::vector<Range> model;
        if (making)
            model = modelRanges();
        m_desktop->animate();
        ASSERT_EQ(m_run->graphs().size(), 7u) << where;
        for (std::size_t index = 0; index < m_run->graphs().size(); ++index) {
            const SmartCountedPtr<Graph> graph = m_run->graphs()[index].dynamicCast<Graph>();
            ASSERT_TRUE(graph);
            Refill refill = RefillOf(*m_run, graph->graphKind(), m_shape);
            if (making)
                refill.plot = index < model.size() ? model[index] : refill.data;
            const std::string difference = Difference(*graph, refill);
            ASSERT_TRUE(difference.empty()) << where << ", kind " << graph->graphKind() << ": " << difference;
        }
    }

    std::vector<Range> modelRanges() const {
        const std::vector<KvRunPtr>& runs = m_test->runs();
        const auto model =
            std::find_if(runs.rbegin(), runs.rend(), [](const KvRunPtr& run) { return !run->error(); });
        std::vector<Range> ranges;
        if (model == runs.rend() || *model == m_run)
            return ranges;
        for (const RunGraphPtr& runGraph : (*model)->graphs()) {
            const SmartCountedPtr<Graph> graph = runGraph.dynamicCast<Graph>();
            ranges.push_back({graph->m_plotXMin, graph->m_plotXMax, graph->m_plotYMin, graph->m_plotYMax});
        }
        return ranges;
    }

    void run(const Event& event, const std::string& where) {
        switch (event.step) {
        case Step::Frames:
            if (event.count == 0) {
                frameAndCompare(where + ", no new sample");
                return;
            }
            for (std::size_t done = 0; done < event.count && !HasFatalFailure();) {
                const std::size_t batch = std::min(event.batch, event.count - done);
                for (std::size_t i = 0; i < batch; ++i)
                    m_run->addSample(m_profile.next());
                done += batch;
                frameAndCompare(where + " after " + std::to_string(done));
            }
            return;
        case Step::RebuildGraphs:
            m_run->clearGraphs();
            return;
        case Step::NewRun:
            m_test->runs().push_back(m_run);
            startRun();
            return;
        case Step::GaugeLength:
            m_shape.m_length *= 1.5;
            return;
        case Step::ReplaceSample:
            m_run->samples()[m_run->samples().size() / 2] = m_profile.next();
            return;
        case Step::StopAndLoad:
            stopAndLoad(event.count);
            return;
        }
    }

    // The loader's work for a stored run: its samples and graphs made on a run of its own, handed over;
    // the stopped test takes them at its next frame, then records on into that run, selected.
    void stopAndLoad(std::size_t sampleCount) {
        m_test->setRunning(false);
        const KvRunPtr stored = MakeCounted<KvRun>();
        m_test->runs().push_back(stored);
        const KvRunPtr staging = MakeCounted<KvRun>();
        staging->setRunId(stored->runId());
        for (std::size_t i = 0; i < sampleCount; ++i)
            staging->addSample(m_profile.next());
        for (const std::int32_t kind : {2, 1, 0, 6, 7, 3, 5})
            staging->addGraph(1, kind);
        stored->loadedSamples() = staging->samples();
        stored->loadedGraphs() = staging->graphs();
        stored->setLoading(3);
        stored->setSelected(1);
        m_desktop->animate();
        ASSERT_EQ(stored->samples().size(), sampleCount);
        m_run = stored;
        m_test->setCurrentRun(stored);
        m_test->setRunning(true);
    }

    KvTestPtr m_test;
    KvRunPtr m_run;
    StageProfile m_profile;
    ShapeSources m_shape;
    ZendalInstanceSeam<RunCurveSources>::Scoped m_useShape{&m_shape};
};

TEST_P(DesktopRunGrowthTest, EveryFrameLeavesTheGraphsAsAWholeRefill) {
    std::size_t index = 0;
    for (const Event& event : GetParam().events) {
        run(event, "event " + std::to_string(index++));
        if (HasFatalFailure())
            return;
    }
}

const GrowthCase kGrowthCases[] = {
    {"OneSampleAFrame", {{Step::Frames, 300, 1}}},
    {"UnevenBatches", {{Step::Frames, 50, 7}, {Step::Frames, 4000, 1000}, {Step::Frames, 30, 13}}},
    {"FramesWithoutNewSamples", {{Step::Frames, 20, 20}, {Step::Frames}, {Step::Frames}}},
    {"GraphsRebuiltMidRun", {{Step::Frames, 200, 50}, {Step::RebuildGraphs}, {Step::Frames, 200, 30}}},
    {"ANewRunStartsInTheLastRunsRanges",
     {{Step::Frames, 3200, 400}, {Step::NewRun}, {Step::Frames, 150, 25}}},
    {"AChangedGaugeLengthRefills", {{Step::Frames, 100, 10}, {Step::GaugeLength}, {Step::Frames, 100, 10}}},
    {"AReplacedSampleRefills",
     {{Step::Frames, 100, 10}, {Step::ReplaceSample}, {Step::Frames}, {Step::Frames, 40, 10}}},
    {"AStoppedTestTakesLoadedData",
     {{Step::Frames, 60, 20}, {Step::StopAndLoad, 500}, {Step::Frames}, {Step::Frames, 90, 30}}},
};

INSTANTIATE_TEST_SUITE_P(Growth, DesktopRunGrowthTest, testing::ValuesIn(kGrowthCases),
                         [](const testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

} // namespace
