// A run's graphs read their points from the run's samples instead of holding them. Each is checked
// against a graph filled the way it always was, point by point through addPoint from the kind's series:
// points, ranges, segment starts, display points and every drawing form, pixel for pixel.

#include "CoefficientTestContext.h"
#include "CoordinateMapping.h"
#include "DrawingContext.h"
#include "EngineTestSupport.h"
#include "Graph.h"
#include "KvRun.h"
#include "KvTest.h"
#include "PaintOptions.h"
#include "RunCurve.h"
#include "RunCurveFixture.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vantrel::GraphicalObjects::DrawingContext;
using Vantrel::GraphicalObjects::Graph;
using Vantrel::GraphicalObjects::PaintOptions;
using Vantrel::OSIndependence::XP2::DcDrawingPath;
using Point2 = Vantrel::Geometry::Point2;

// Image size in pixels. Drawn also gives kWidth to the graph as its pixel width, so a graph that
// has been through Difference carries 300 from then on.
constexpr int kWidth = 300;
constexpr int kHeight = 160;

// Keeps the points just as createPath received them, so that strokePath can replay them later
// without any simplification that could hide a difference.
class PixelPath : public DcDrawingPath {
public:
    explicit PixelPath(std::vector<Point2> points) : m_points(std::move(points)) {}
    std::vector<Point2> m_points;
};

// Draws on an image whose bytes the test compares.
class ImageDevice : public Vantrel::OSIndependence::XP2::DeviceContext {
public:
    // The image starts as opaque white. Difference relies on this: a fresh device's bytes stand
    // for a drawing in which nothing was painted.
    ImageDevice()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), m_cairo(cairo_create(m_surface)) {
        cairo_set_source_rgb(m_cairo, 1, 1, 1);
        cairo_paint(m_cairo);
    }
    ~ImageDevice() override {
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    // The device owns two raw cairo handles that the destructor releases, so a copy would release
    // them twice.
    ImageDevice(const ImageDevice&) = delete;
    ImageDevice& operator=(const ImageDevice&) = delete;

    void drawLine(Point from, Point to, NimbralOSColor colour, int width) override {
        source(colour);
        cairo_set_line_width(m_cairo, width);
        cairo_move_to(m_cairo, from.m_x, from.m_y);
        cairo_line_to(m_cairo, to.m_x, to.m_y);
        cairo_stroke(m_cairo);
    }
    void drawMarker(Point point, NimbralOSColor colour) override {
        source(colour);
        cairo_arc(m_cairo, point.m_x, point.m_y, 3.0, 0.0, 2 * M_PI);
        cairo_fill(m_cairo);
    }
    std::unique_ptr<DcDrawingPath> createPath(const std::vector<Point>& points) override {
        return std::make_unique<PixelPath>(points);
    }
    // The cast is unchecked, so the path must be one that createPath of this class made.
    void strokePath(const DcDrawingPath& path, NimbralOSColor colour) override {
        const std::vector<Point>& points = static_cast<const PixelPath&>(path).m_points;
        if (points.empty())
            return;
        source(colour);
        cairo_set_line_width(m_cairo, 1.0);
        // With no current point, cairo treats the first line_to as a move_to. Stroking then clears
        // the path, so the next shape starts afresh instead of joining this one.
        for (const Point& point : points)
            cairo_line_to(m_cairo, point.m_x, point.m_y);
        cairo_stroke(m_cairo);
    }
    void fillPolygon(const std::vector<Point>& points, NimbralOSColor colour) override {
        source(colour);
        for (const Point& point : points)
            cairo_line_to(m_cairo, point.m_x, point.m_y);
        cairo_close_path(m_cairo);
        cairo_fill(m_cairo);
    }

    // The flush makes cairo finish pending drawing before the memory is read. The copy takes whole
    // rows by stride, 300 * 4 = 1200 bytes a row and 192000 in all, so equal strings mean equal
    // pixels.
    std::string bytes() const {
        cairo_surface_flush(m_surface);
        const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(m_surface));
        return std::string(data, data + cairo_image_surface_get_stride(m_surface) * kHeight);
    }

private:
    // The colour holds transparency where cairo wants opacity, hence the inversion: transparency 0
    // gives alpha 1.0 and 255 gives alpha 0.0.
    void source(NimbralOSColor colour) {
        cairo_set_source_rgba(m_cairo, colour.m_red / 255.0, colour.m_green / 255.0, colour.m_blue / 255.0,
                              (255 - colour.m_transparency) / 255.0);
    }

    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};

// The graph a run's fill always gave: every point of the kind's series added with its sample's mark.
// The display points are made for the pixel width of the graph compared with (a drawing sets it).
std::unique_ptr<Graph> HeldGraph(const KvRun& run, std::int32_t kind, std::int32_t loadDirection,
                                 double pixelWidth = 100.0) {
    auto graph = std::make_unique<Graph>(kind);
    graph->setPixelWidth(pixelWidth);
    graph->clear();
    graph->setRunKey(run.runId());
    // Kinds 6 and 7 are built with direction 1 whatever way the test loads; the other kinds follow
    // the caller's direction.
    const std::int32_t direction = kind == 6 || kind == 7 ? 1 : loadDirection;
    CurveSeries series;
    // Point i takes its mark from sample i, so the series must run parallel to the sample list. If
    // the series can't be built, the graph stays without points and the steps below still run on
    // it.
    if (BuildSeriesByIndex(kind, run.samples(), series, direction, CollectRunShapeParameters(run.runId(), &run)))
        for (std::size_t i = 0; i < series.size(); ++i)
            graph->addPoint(series[i].x, series[i].y, run.samples()[i]->m_cc);
    graph->buildThinnedPoints(1.0);
    graph->resetPlotRange();
    return graph;
}

// The image of one drawing form of the graph over its plot range, zoomed in to the middle half along x.
std::string Drawn(Graph& graph, std::int32_t mode, bool running) {
    ImageDevice device;
    const double left = graph.m_plotXMin;
    const double width = graph.m_plotXMax - graph.m_plotXMin;
    const double bottom = graph.m_plotYMin;
    const double height = graph.m_plotYMax - graph.m_plotYMin;
    // With a plot range of 0 to 400 along x, the mapped part starts at 100 and is 200 wide, so 100
    // to 300 fills the 300 pixels. Points outside the view exist on both sides, which exercises
    // any clipping while drawing.
    Vantrel::Transforms::CoordinateMapping mapping =
        Vantrel::Transforms::MappingOnto({left + width / 4, bottom, width / 2, height}, {0, 0, kWidth, kHeight});
    // The bounds are the full plot range, not the zoomed half that is mapped onto the image.
    mapping.m_bounds = Vantrel::Geometry::RectangularPrism({left, bottom, 0}, width, height, 0);
    DrawingContext context{device, mapping};
    PaintOptions options;
    options.m_highlightMode = mode;
    // The highlights scale with the point count so that they fall inside runs of different length.
    // For 1500 points the sample range is 300 to 1125 and the two ranges are 10 to 500 and 750 to
    // 1493.
    const auto count = static_cast<std::int32_t>(graph.pointCount());
    options.m_highlightFirstSample = count / 5;
    options.m_highlightLastSample = count - count / 4;
    options.m_highlightRangeStarts = {10.0, count / 2.0};
    options.m_highlightRangeEnds = {count / 3.0, count - 7.0};
    graph.setPixelWidth(kWidth);
    // The running state belongs to the global test, not to the graph, so it is set just for this
    // draw and put back to false before the next form is drawn.
    KvTestPtr kept = gKvTestPtr;
    kept->setRunning(running);
    graph.draw(context, options, {});
    kept->setRunning(false);
    return device.bytes();
}

// Where `ours` differs from the held reference in points, ranges, segments, display points or drawing.
std::string Difference(Graph& ours, Graph& reference) {
    // Equal counts are settled first, since the loop below indexes both graphs by the count of
    // ours.
    if (ours.pointCount() != reference.pointCount())
        return "holds " + std::to_string(ours.pointCount()) + " points, not " + std::to_string(reference.pointCount());
    for (std::size_t i = 0; i < ours.pointCount(); ++i) {
        const Graph::Point a = ours.points()[i];
        const Graph::Point b = reference.points()[i];
        // Comparing bytes is stricter than ==: it tells 0.0 from -0.0, and it accepts a NaN that
        // has the same bits on both sides.
        if (std::memcmp(&a.m_x, &b.m_x, sizeof(double)) != 0 || std::memcmp(&a.m_y, &b.m_y, sizeof(double)) != 0 ||
            a.m_mark != b.m_mark)
            return "point " + std::to_string(i) + " differs";
    }
    const auto ranges = [](const Graph& graph) {
        return std::vector<double>{graph.m_dataXMin, graph.m_dataXMax, graph.m_dataYMin, graph.m_dataYMax,
                                   graph.m_plotXMin, graph.m_plotXMax, graph.m_plotYMin, graph.m_plotYMax};
    };
    if (ranges(ours) != ranges(reference))
        return "ranges differ";
    if (ours.segmentStarts() != reference.segmentStarts())
        return "segment starts differ";
    if (ours.thinnedPoints() != reference.thinnedPoints())
        return "display points differ";
    struct Form {
        const char* name;
        std::int32_t mode;
        bool running;
    };
    for (const Form& form : {Form{"normal", PaintOptions::kHighlightNone, false}, Form{"live", 0, true},
                             Form{"sample range", PaintOptions::kHighlightSampleRange, false},
                             Form{"area", PaintOptions::kHighlightArea, false},
                             Form{"ranges", PaintOptions::kHighlightRanges, false},
                             Form{"pale ranges", PaintOptions::kHighlightRangesPale, false}}) {
        const std::string image = Drawn(ours, form.mode, form.running);
        if (image != Drawn(reference, form.mode, form.running))
            return std::string("the ") + form.name + " drawing differs";
        // Two blank images would compare equal, so a form that paints nothing is reported as a
        // failure too.
        if (image == ImageDevice().bytes())
            return std::string("the ") + form.name + " drawing is empty";
    }
    return {};
}

// A current test pulling or pushing, with a gauge length and an area, runs of generated noisy samples
// (marks 0 and 1 mixed), and the graph maker installed.
class RunGraphPointsTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // The global test has to exist before anything is drawn, because Drawn switches its
        // running state through this pointer.
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps().push_back(KvTestStepPtr(new PlainStep));
        Graph::installRunGraphMaker();
    }
    void TearDown() override {
        gKvTestPtr.reset();
        TempDataFolder::TearDown();
    }

    KvRunPtr makeRun(std::uint32_t seed, std::size_t count) {
        KvRunPtr run = MakeCounted<KvRun>();
        grow(*run, seed, count);
        return run;
    }
    // Continues from the run's current size, so time and position carry on where the earlier
    // samples ended. The seed fixes the random sequence, which makes a failure repeatable.
    void grow(KvRun& run, std::uint32_t seed, std::size_t count) {
        std::mt19937 random(seed);
        std::normal_distribution<float> noise(0.0f, 0.4f);
        // Read through the const list: asking for the list to change moves the run's stamps.
        const std::size_t start = std::as_const(run).samples().size();
        for (std::size_t i = start; i < start + count; ++i) {
            StreamMessagePtr sample = MakeSample();
            // The jitter is at most 2 against a step of 7, so times rise strictly: sample 0 lies
            // in 1000 to 1002 and sample 1 in 1007 to 1009.
            sample->m_ts = static_cast<std::int32_t>(1000 + 7 * i + random() % 3);
            // The noise here has a deviation of 0.4 * 0.05 = 0.02, twice the step of 0.01, so the
            // value often moves backwards between neighbouring samples.
            sample->m_fd = static_cast<float>(i) * 0.01f + noise(random) * 0.05f;
            // One sine period is about 1571 samples, so a long run takes both signs while the
            // 40-sample run only climbs to about 6 before noise.
            sample->m_l = static_cast<float>(40.0 * std::sin(static_cast<double>(i) * 0.004)) + noise(random);
            sample->m_e2 = 2.0f + noise(random);
            sample->m_cc = random() % 5 == 0 ? 0 : 1;
            run.addSample(sample);
        }
    }

    DirectedQueries m_queries;
    FakeShapeSources m_sources;

private:
    // Members are destroyed in reverse order, so the scoped installations below end before the
    // fakes and the main object they refer to. Keep them declared last.
    SmartCountedPtr<NimbralOSMain> m_osMain{new CountingGuidOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useQueries{&m_queries};
    ZendalInstanceSeam<RunCurveSources>::Scoped m_useSources{&m_sources};
};

} // namespace

// Every graph kind, pulled and pushed, filled from the run and then grown with it, then given segments
// and its ranges recomputed.
TEST_F(RunGraphPointsTest, EveryKindReadFromTheSamplesMatchesTheHeldPointsInEveryUse) {
    struct Case {
        std::uint32_t seed;
        std::size_t samples;
        std::int32_t direction;
    };
    // The sizes cover long runs and a very short one; the growth by 700 below takes them to 2200,
    // 3300 and 740 samples.
    for (const Case& test : {Case{1, 1500, 1}, Case{2, 2600, -1}, Case{3, 40, 1}}) {
        m_queries.m_direction = test.direction;
        KvRunPtr run = makeRun(test.seed, test.samples);
        const std::vector<StreamMessagePtr>& samples = std::as_const(*run).samples();
        // Graphs are added in order of kind, which lets the loops below use the kind as an index
        // into the run's graphs.
        for (std::int32_t kind = 0; kind <= 7; ++kind)
            run->addGraph(test.direction, kind);
        ASSERT_EQ(run->graphs().size(), 8u);
        for (std::int32_t kind = 0; kind <= 7; ++kind) {
            SCOPED_TRACE("seed " + std::to_string(test.seed) + ", kind " + std::to_string(kind));
            auto& ours = static_cast<Graph&>(*run->graphs()[static_cast<std::size_t>(kind)]);
            EXPECT_TRUE(ours.readsRunPoints());
            EXPECT_EQ(Difference(ours, *HeldGraph(*run, kind, test.direction)), "");
        }

        // A different seed gives the added samples fresh noise instead of repeating the sequence
        // the run began with.
        grow(*run, test.seed + 100, 700);
        for (std::int32_t kind = 0; kind <= 7; ++kind) {
            SCOPED_TRACE("grown, seed " + std::to_string(test.seed) + ", kind " + std::to_string(kind));
            const RunGraphPtr& graph = run->graphs()[static_cast<std::size_t>(kind)];
            auto& ours = static_cast<Graph&>(*graph);
            std::unique_ptr<Graph> reference = HeldGraph(*run, kind, test.direction);
            // The graph's earlier plot range stays where no point fell outside it, as in a refill.
            const bool oursOutside = run->updateGraph(test.direction, graph);
            // The reference is emptied and refilled by hand, because HeldGraph discards what
            // addPoint returns and that result is needed here.
            reference->clear();
            // The earlier Difference has drawn ours, so its pixel width is no longer the default
            // of HeldGraph, and display points depend on the width.
            reference->setPixelWidth(ours.pixelWidth());
            bool outside = false;
            CurveSeries series;
            ASSERT_TRUE(BuildSeriesByIndex(kind, samples, series, kind >= 6 ? 1 : test.direction,
                                           CollectRunShapeParameters(run->runId(), run.get())));
            for (std::size_t i = 0; i < series.size(); ++i)
                outside |= reference->addPoint(series[i].x, series[i].y, samples[i]->m_cc);
            reference->buildThinnedPoints(1.0);
            // A single update must report what the point-by-point fill reports: true if at least
            // one added point returned true.
            EXPECT_EQ(oursOutside, outside);
            reference->resetPlotRange();
            ours.resetPlotRange();
            EXPECT_TRUE(ours.readsRunPoints());
            EXPECT_EQ(Difference(ours, *reference), "");

            // Both graphs go through the same steps, with the display points rebuilt last, from
            // the new segments and ranges and at a factor other than the 1.0 used so far.
            for (Graph* graphOfTwo : {&ours, reference.get()}) {
                graphOfTwo->markSegment(2);
                graphOfTwo->recomputeRanges();
                graphOfTwo->buildThinnedPoints(0.37);
            }
            EXPECT_EQ(Difference(ours, *reference), "");
        }
    }
}

// A graph keeps the points it was filled with when its run's list is changed in place or the run is
// dropped before the graph is refilled; points added after a run's fill follow the run's.
TEST_F(RunGraphPointsTest, AGraphKeepsItsPointsWhenTheListChangesOrTheRunGoes) {
    KvRunPtr run = makeRun(5, 900);
    run->addGraph(1, 2);
    run->addGraph(1, 6);
    // These are copies of the pointers, so the graphs outlive the run when it is dropped below.
    const RunGraphPtr loadDistance = run->graphs()[0];
    const RunGraphPtr mass = run->graphs()[1];
    // Taken before the list is touched, so it records the 900 samples as they were.
    std::unique_ptr<Graph> loadDistanceBefore = HeldGraph(*run, 2, 1);

    std::vector<StreamMessagePtr>& samples = run->samples();
    // A new sample replaces the old one in the list; the old sample object itself is not edited.
    StreamMessagePtr moved = MakeSample(*samples[10]);
    moved->m_l += 25.0f;
    samples[10] = moved;
    // The list now differs in length as well as in a value: 897 samples remain, and the replaced
    // one moves from index 10 to index 7.
    samples.erase(samples.begin(), samples.begin() + 3);
    EXPECT_EQ(Difference(static_cast<Graph&>(*loadDistance), *loadDistanceBefore), "");
    run->updateGraph(1, loadDistance);
    loadDistance->resetPlotRange();
    EXPECT_TRUE(static_cast<Graph&>(*loadDistance).readsRunPoints());
    // The comparison before the refill has already drawn this graph, so the reference needs kWidth
    // for its display points to match.
    EXPECT_EQ(Difference(static_cast<Graph&>(*loadDistance), *HeldGraph(*run, 2, 1, kWidth)), "");

    // Refilled from the changed list first, so the points it must keep after the run goes are the
    // current ones.
    run->updateGraph(1, mass);
    mass->resetPlotRange();
    std::unique_ptr<Graph> massBefore = HeldGraph(*run, 6, 1);
    run.reset();
    EXPECT_EQ(Difference(static_cast<Graph&>(*mass), *massBefore), "");

    auto& own = static_cast<Graph&>(*mass);
    // The false result means the point lies within the graph's present plot range. Adding it also
    // ends the reading from the run, while the points already there must stay, with the new one
    // after them.
    EXPECT_FALSE(own.addPoint(0.5, 2.0, 0));
    massBefore->addPoint(0.5, 2.0, 0);
    EXPECT_FALSE(own.readsRunPoints());
    EXPECT_EQ(Difference(own, *massBefore), "");
}
