#pragma once

#include "DeviceContext.h"
#include "DrawingPath.h"
#include "Grob.h"
#include "Point2.h"
#include "RunGraph.h"
#include "Vector3D.h"
#include "ZendalDataGuid.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Vantrel::Transforms {
class CoordinateMapping;
}

namespace Vantrel::GraphicalObjects {

class DrawingContext;
class PaintOptions;

// The curve of one run in one graph kind: its points in the order received, their data range, the range
// the curve is plotted over and the segment starts. Drawn live while a test runs, else as the normal
// curve (thinned to about one point per pixel column, the path cached until the points, the thinning or
// the view move) or in one of the highlight forms. Filled by the run, drawn by the plots; GUI thread only.
// The points a run hands over through addRunPoints are read from the run's samples, not held; those
// given by addPoint are held.
class Graph : public Grob, public RunGraph {
public:
    using Point = RunGraphPoint;

    // The points as read now: held or the run's, by index, in order.
    class Points {
    public:
        class Iterator {
        public:
            using value_type = Point;
            using difference_type = std::ptrdiff_t;
            Iterator(const Graph* graph, std::size_t index) : m_graph(graph), m_index(index) {}
            Point operator*() const { return m_graph->pointAt(m_index); }
            Iterator& operator++() {
                ++m_index;
                return *this;
            }
            bool operator==(const Iterator& other) const { return m_index == other.m_index; }

        private:
            const Graph* m_graph;
            std::size_t m_index;
        };
        explicit Points(const Graph& graph) : m_graph(&graph) {}
        std::size_t size() const { return m_graph->pointCount(); }
        bool empty() const { return size() == 0; }
        Point operator[](std::size_t index) const { return m_graph->pointAt(index); }
        Iterator begin() const { return {m_graph, 0}; }
        Iterator end() const { return {m_graph, size()}; }

    private:
        const Graph* m_graph;
    };

    static constexpr double kNoLow = 1000000.0;
    static constexpr double kNoHigh = -1000000.0;
    static constexpr double kViewTolerance = 5e-8;
    static constexpr NimbralOSColor kLivePale{128, 192, 192, 0, false};
    static constexpr NimbralOSColor kLastPoint{255, 0, 0, 0, false};
    static constexpr NimbralOSColor kSampleHighlight{0, 0, 255, 0, false};
    static constexpr NimbralOSColor kPaleRangeHighlight{192, 192, 255, 0, false};
    static constexpr NimbralOSColor kArea{125, 249, 255, 170, false};

    // Flags 0x20, colour all zero, every range value 0, pixel size 100 x 100.
    explicit Graph(std::int32_t graphKind);
    ~Graph() override;

    // Makes the graphs of the runs from now on.
    static void installRunGraphMaker();

    std::int32_t graphKind() const override { return m_graphKind; }
    std::wstring typeName() const override { return L"Graph"; }
    // Corner (plot left, plot bottom, 0), sizes the plot range's extent, 0 deep.
    Vantrel::Geometry::RectangularPrism boundingBox() const override;
    // The colour of the colour record when one is set, else the own colour.
    NimbralOSColor colour() const;

    // Drawing
    virtual void dropPathCache();
    virtual double pixelWidth() const { return m_pixelWidth; }
    virtual void setPixelWidth(double width) { m_pixelWidth = width; }
    virtual double pixelHeight() const { return m_pixelHeight; }
    virtual void setPixelHeight(double height) { m_pixelHeight = height; }
    // Draws only the runs whose key matches the emphasised one (an empty one matches all) in the
    // highlight modes; reports through `drawn`.
    virtual void draw(DrawingContext& context, const PaintOptions& options, const ZendalDataGuid& emphasisedRunKey);

    // Filling
    // Empties the points, segments and thinned points, the ranges to the sentinels; drops the path.
    void clear() override;
    // True when the point lies outside the plot range; the data range widens, the plot range stays.
    bool addPoint(double x, double y, std::int32_t mark) override;
    // Reads the points through `points` from now on when it holds none of its own, else holds them too.
    bool addRunPoints(const std::shared_ptr<const RunGraphPoints>& points, std::size_t first,
                      std::size_t end) override;
    // The data range as a pass over the points gives it, the plot range to it. After a clear the range
    // that addPoint widens is that pass's already, so only a graph filled before any clear passes over
    // its points: a rebuild recomputes every window's graphs.
    virtual void recomputeRanges();
    void resetPlotRange() override;
    // Widens the plot range to the data range; nothing while the plot right edge is exactly kNoLow.
    void extendPlotRange() override;
    // The display points of the points held now, made when they are first read: a fill of a growing
    // run asks for them every frame, a paint reads them only when its path is made.
    void buildThinnedPoints(double zoomRatio) override;
    // Segment n starts at the current point count; missing segments before it get -1.
    virtual void markSegment(std::int32_t segment);
    bool reopenForAppend(std::size_t heldPoints) override;

    // The thinning step for the view: about one point per pixel column of the visible part, 0 (every
    // point) when thinning is off or the width is not positive.
    double thinningStep(double zoomRatio) const;
    // The visible fraction of the data along x; 1 for bounds without width.
    static double zoomRatio(const Vantrel::Transforms::CoordinateMapping& mapping);

    const ZendalDataGuid& runKey() const { return m_runKey; }
    void setRunKey(const ZendalDataGuid& key) override { m_runKey = key; }
    void setRunColour(const NimbralOSColor& colour) override { setColor(colour); }
    // The four plot range values of another Graph.
    void copyPlotRange(const RunGraph& from) override;
    Points points() const { return Points(*this); }
    std::size_t pointCount() const { return m_runPoints ? m_runPointCount : m_points.size(); }
    Point pointAt(std::size_t index) const { return m_runPoints ? m_runPoints->at(index) : m_points[index]; }
    // True while the points are read from a run's samples.
    bool readsRunPoints() const { return m_runPoints != nullptr; }
    const std::vector<std::int32_t>& segmentStarts() const { return m_segmentStarts; }
    const std::vector<Vector3D>& thinnedPoints() const;
    bool drawn() const { return m_drawn; }
    bool hasCachedPath() const { return m_cachedPath != nullptr; }

    double m_dataXMin = 0.0;
    double m_dataXMax = 0.0;
    double m_dataYMin = 0.0;
    double m_dataYMax = 0.0;
    double m_plotXMin = 0.0;
    double m_plotXMax = 0.0;
    double m_plotYMin = 0.0;
    double m_plotYMax = 0.0;

private:
    template <class Visit> void forEachTaken(double step, Visit visit) const;
    // The points from `first` up to `end` in blocks of consecutive points (held points or the run's x
    // and y): visit(index of the first, block, count).
    template <class Visit> void forEachBlock(std::size_t first, std::size_t end, Visit visit) const;
    // The data range widened over a block; true when one of its points lies outside the plot range.
    template <class Block> bool widenDataRange(const Block* block, std::size_t count);
    void makeThinnedPoints(double step, std::size_t count) const;
    // The run's points held from now on, so that points of its own can follow.
    void holdRunPoints();
    static Vector3D at(const Point& point) { return {point.m_x, point.m_y, 0.0}; }
    void drawLive(DrawingContext& context, double step);
    void drawSampleRange(DrawingContext& context, const PaintOptions& options, double step);
    void drawArea(DrawingContext& context, const PaintOptions& options, double step);
    void drawRanges(DrawingContext& context, const PaintOptions& options, double step);
    void drawNormal(DrawingContext& context, double zoomRatio, bool dirty);

    std::int32_t m_graphKind;
    bool m_drawn = false;
    // The data range is the one a pass over the points gives (from a clear, a recompute and points added).
    bool m_dataRangeOfPoints = false;
    std::vector<Point> m_points;
    // While set, the points are its first m_runPointCount and m_points is empty.
    std::shared_ptr<const RunGraphPoints> m_runPoints;
    std::size_t m_runPointCount = 0;
    std::vector<std::int32_t> m_segmentStarts;
    mutable std::vector<Vector3D> m_thinnedPoints;
    // The zoom ratio and point count of the last buildThinnedPoints whose points are not made yet.
    mutable std::optional<std::pair<double, std::size_t>> m_pendingThinning;
    std::unique_ptr<DrawingPath> m_cachedPath;
    std::unique_ptr<Vantrel::OSIndependence::XP2::DcDrawingPath> m_cachedDevicePath;
    double m_pixelWidth = 100.0;
    double m_pixelHeight = 100.0;
    ZendalDataGuid m_runKey;
    std::size_t m_cachedPointCount = 0;
    double m_cachedStep = -1.0;
    Vantrel::Geometry::Point2 m_cachedViewCentre;
};

} // namespace Vantrel::GraphicalObjects
