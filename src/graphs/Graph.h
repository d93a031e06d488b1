#pragma once

#include "DeviceContext.h"
#include "DrawingPath.h"
#include "Grob.h"
#include "Point2.h"
#include "RunGraph.h"
#include "Vector3D.h"
#include "ZendalDataGuid.h"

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
class Graph : public Grob, public RunGraph {
public:
    struct Point {
        double m_x = 0.0;
        double m_y = 0.0;
        std::int32_t m_mark = 0;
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
    virtual void clear();
    // True when the point lies outside the plot range; the data range widens, the plot range stays.
    virtual bool addPoint(double x, double y, std::int32_t mark);
    // The data range as a pass over the points gives it, the plot range to it. After a clear the range
    // that addPoint widens is that pass's already, so only a graph filled before any clear passes over
    // its points: a rebuild recomputes every window's graphs.
    virtual void recomputeRanges();
    virtual void resetPlotRange();
    // Widens the plot range to the data range; nothing while the plot right edge is exactly kNoLow.
    virtual void extendPlotRange();
    // The display points of the points held now, made when they are first read: a fill of a growing
    // run asks for them every frame, a paint reads them only when its path is made.
    virtual void buildThinnedPoints(double zoomRatio);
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
    const std::vector<Point>& points() const { return m_points; }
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
    void makeThinnedPoints(double step, std::size_t count) const;
    Vector3D at(std::size_t index) const { return {m_points[index].m_x, m_points[index].m_y, 0.0}; }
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
