/*
 * Holds the points of one curve, tracks their ranges and draws the curve live, highlighted or as a
 * cached path. Points are either owned in m_points or borrowed from a shared run through
 * m_runPoints, and pointCount, pointAt and forEachBlock hide the difference. Adding points widens
 * the data range and reports whether the separate plot range was left; other calls bring the plot
 * range up to date. Normal drawing averages points into thinned ones, turns them into a pixel
 * path, thins that again by pixel column and keeps the result until the view or point count
 * changes.
 */
#include "Graph.h"

#include "ColorSettings.h"
#include "CoordinateMapping.h"
#include "DrawingContext.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "PaintOptions.h"
#include "RunCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::GraphicalObjects {

namespace {

constexpr std::int32_t kGraphFlag = 0x20;

bool ThinningEnabled() {
    return ReadIniInt(IniFileName, L"Graph", L"ClipGraphDensity", L"1") != 0;
}

// Points per pixel, scaled by the visible share: 10000 points over 500 pixels at ratio 0.5 give a
// step of 10. A step of 0 means that no point is skipped, which is also the answer while the width
// is not known to be positive.
double ThinningStep(std::size_t pointCount, double pixelWidth, double zoomRatio) {
    if (pixelWidth <= 0.0 || !ThinningEnabled())
        return 0.0;
    return static_cast<double>(pointCount) / pixelWidth * zoomRatio;
}

// An empty key puts no run in front, so it matches whichever run the graph belongs to.
bool MatchesRun(const ZendalDataGuid& emphasised, const ZendalDataGuid& runKey) {
    return emphasised.isEmpty() || emphasised == runKey;
}

Vantrel::Geometry::Point2 ViewCentre(const Vantrel::Transforms::CoordinateMapping& mapping) {
    const Vantrel::Geometry::Rectangle2& world = mapping.m_worldRectangle;
    return {world.m_x + world.m_width * 0.5, world.m_y + world.m_height * 0.5};
}

using Vantrel::Geometry::Point2;

// Runs of consecutive points in one pixel column cut to the first, the lowest, the highest and the last,
// in their order along the curve: the stroke still spans the column's range with at most four points.
std::vector<Point2> ThinByPixelColumn(const std::vector<Point2>& pixels) {
    // Heights 5, 8, 6, 2, 4 in one column come out as 5, 8, 2, 4: the first, the highest, the
    // lowest and the last.
    std::vector<Point2> kept;
    kept.reserve(pixels.size());
    std::size_t first = 0;
    while (first < pixels.size()) {
        const double column = std::floor(pixels[first].m_x);
        std::size_t last = first;
        std::size_t lowest = first;
        std::size_t highest = first;
        while (last + 1 < pixels.size() && std::floor(pixels[last + 1].m_x) == column) {
            ++last;
            // Strict comparisons keep the earliest of equal extremes, so a level stretch leaves
            // both at the first point and adds no inner points.
            if (pixels[last].m_y < pixels[lowest].m_y)
                lowest = last;
            if (pixels[last].m_y > pixels[highest].m_y)
                highest = last;
        }
        kept.push_back(pixels[first]);
        // Sorting the two indices keeps the curve's order whichever extreme came first. The tests
        // stop the ends from being added twice.
        for (const std::size_t inner : {std::min(lowest, highest), std::max(lowest, highest)})
            if (inner != first && inner != last && kept.back() != pixels[inner])
                kept.push_back(pixels[inner]);
        if (last != first)
            kept.push_back(pixels[last]);
        first = last + 1;
    }
    return kept;
}

// The passes over the points read held points and the run's x and y alike.
double XOf(const Graph::Point& point) {
    return point.m_x;
}
double YOf(const Graph::Point& point) {
    return point.m_y;
}
double XOf(const SeriesPoint& point) {
    return point.x;
}
double YOf(const SeriesPoint& point) {
    return point.y;
}

RunGraphPtr MakeGraph(std::int32_t graphKind) {
    return RunGraphPtr(new Graph(graphKind));
}

} // namespace

Graph::Graph(std::int32_t graphKind) : m_graphKind(graphKind) {
    // Sets the graph flag and clears the lowest bit; the other attribute bits stay as the base
    // class left them.
    setAttributes((attributes() | kGraphFlag) & ~1);
    setColor({0, 0, 0, 0, false});
}

Graph::~Graph() = default;

// Hands over MakeGraph, which returns a new Graph as a RunGraphPtr, so a graph can be made through
// the base type.
void Graph::installRunGraphMaker() {
    InstallRunGraphMaker(MakeGraph);
}

// Built from the plot range, not the data range, so newly added points do not enlarge it until the
// plot range follows.
Vantrel::Geometry::RectangularPrism Graph::boundingBox() const {
    return {Vector3D(m_plotXMin, m_plotYMin, 0.0), std::fabs(m_plotXMax - m_plotXMin),
            std::fabs(m_plotYMax - m_plotYMin), 0.0};
}

NimbralOSColor Graph::colour() const {
    if (colourSettings())
        return colourSettings()->colour();
    return Grob::colour();
}

// ---- filling

void Graph::clear() {
    forgetRunFill();
    m_points.clear();
    m_runPoints.reset();
    m_runPointCount = 0;
    m_segmentStarts.clear();
    m_thinnedPoints.clear();
    m_pendingThinning.reset();
    m_dataXMin = m_plotXMin = m_dataYMin = m_plotYMin = kNoLow;
    m_dataXMax = m_plotXMax = m_dataYMax = m_plotYMax = kNoHigh;
    // An empty range is exact for a graph without points, so recomputeRanges has no need to scan
    // for it.
    m_dataRangeOfPoints = true;
    m_drawn = false;
    m_cachedPath.reset();
}

// Widens only the data range. The result is true when the point lies outside the plot range, which
// stays as it was.
bool Graph::addPoint(double x, double y, std::int32_t mark) {
    // Borrowed points are shared and const, so they must be copied into m_points before a point
    // can be appended.
    if (m_runPoints)
        holdRunPoints();
    m_points.push_back({x, y, mark});
    m_dataXMin = std::min(m_dataXMin, x);
    m_dataXMax = std::max(m_dataXMax, x);
    m_dataYMin = std::min(m_dataYMin, y);
    m_dataYMax = std::max(m_dataYMax, y);
    return y > m_plotYMax || y < m_plotYMin || x > m_plotXMax || x < m_plotXMin;
}

bool Graph::addRunPoints(const std::shared_ptr<const RunGraphPoints>& points, std::size_t first, std::size_t end) {
    // Borrowing works only if the new stretch starts right where the held points end and no owned
    // points exist. Anything else goes to the base class.
    if (first != pointCount() || (!m_runPoints && !m_points.empty()))
        return RunGraph::addRunPoints(points, first, end);
    // Limits the end to the points the run has; an end before first becomes an empty stretch
    // instead of a negative one.
    end = std::max(first, std::min(end, points->size()));
    m_runPoints = points;
    m_runPointCount = end;
    bool outside = false;
    // A long run's stretches come as their extents where the run knows them: the same range, the same
    // answer, without each point.
    points->readExtents(
        first, end,
        [&](const SeriesPoint& low, const SeriesPoint& high) {
            m_dataXMin = std::min(m_dataXMin, low.x);
            m_dataXMax = std::max(m_dataXMax, high.x);
            m_dataYMin = std::min(m_dataYMin, low.y);
            m_dataYMax = std::max(m_dataYMax, high.y);
            outside |= (high.y > m_plotYMax) | (low.y < m_plotYMin) | (high.x > m_plotXMax) | (low.x < m_plotXMin);
        },
        [&](std::size_t, const SeriesPoint* block, std::size_t count) { outside |= widenDataRange(block, count); });
    return outside;
}

// The range in locals while the block is read: the compiler cannot keep the members in registers.
template <class Block> bool Graph::widenDataRange(const Block* block, std::size_t count) {
    double xMin = m_dataXMin;
    double xMax = m_dataXMax;
    double yMin = m_dataYMin;
    double yMax = m_dataYMax;
    const double plotXMin = m_plotXMin;
    const double plotXMax = m_plotXMax;
    const double plotYMin = m_plotYMin;
    const double plotYMax = m_plotYMax;
    bool outside = false;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = XOf(block[i]);
        const double y = YOf(block[i]);
        // The held limit comes first on purpose: std::min and std::max return their first argument
        // when a comparison with NaN fails, so a NaN coordinate leaves the range unchanged.
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
        // Without branches: a long run's points are read here once each.
        outside |= (y > plotYMax) | (y < plotYMin) | (x > plotXMax) | (x < plotXMin);
    }
    m_dataXMin = xMin;
    m_dataXMax = xMax;
    m_dataYMin = yMin;
    m_dataYMax = yMax;
    return outside;
}

// The copy is complete before the shared pointer is released, because the points are read through
// it.
void Graph::holdRunPoints() {
    std::vector<Point> held;
    held.reserve(m_runPointCount);
    for (std::size_t i = 0; i < m_runPointCount; ++i)
        held.push_back(m_runPoints->at(i));
    m_runPoints.reset();
    m_runPointCount = 0;
    m_points = std::move(held);
}

// Passes the index of the block's first point, a pointer and a count. The element type depends on
// who holds the points, so visitors take the block as auto.
template <class Visit> void Graph::forEachBlock(std::size_t first, std::size_t end, Visit visit) const {
    if (first >= end)
        return;
    if (!m_runPoints) {
        visit(first, m_points.data() + first, end - first);
        return;
    }
    m_runPoints->read(first, end,
                      [&](std::size_t from, const SeriesPoint* block, std::size_t count) { visit(from, block, count); });
}

void Graph::recomputeRanges() {
    // Points are rescanned only when the data range is flagged as not being theirs; otherwise the
    // running range is already right.
    if (!m_dataRangeOfPoints) {
        m_dataXMin = m_dataYMin = kNoLow;
        m_dataXMax = m_dataYMax = kNoHigh;
        forEachBlock(0, pointCount(),
                     [&](std::size_t, const auto* block, std::size_t count) { widenDataRange(block, count); });
        m_dataRangeOfPoints = true;
    }
    resetPlotRange();
    // Pending thinning goes as well, or the next thinnedPoints call would fill the list again from
    // the old request.
    m_thinnedPoints.clear();
    m_pendingThinning.reset();
}

// Succeeds only if the graph holds exactly the expected number of points; otherwise nothing
// changes. The points and their data range stay, while segments, thinning and plot range start
// afresh.
bool Graph::reopenForAppend(std::size_t heldPoints) {
    if (pointCount() != heldPoints)
        return false;
    m_segmentStarts.clear();
    m_thinnedPoints.clear();
    m_pendingThinning.reset();
    m_plotXMin = m_plotYMin = kNoLow;
    m_plotXMax = m_plotYMax = kNoHigh;
    m_drawn = false;
    // The device path can stay for now, because drawNormal replaces both paths once this one is
    // empty.
    m_cachedPath.reset();
    return true;
}

// A graph of another class has no such range to read, so this one then keeps its own range and
// cached path.
void Graph::copyPlotRange(const RunGraph& from) {
    const auto* const other = dynamic_cast<const Graph*>(&from);
    if (!other)
        return;
    m_plotXMin = other->m_plotXMin;
    m_plotXMax = other->m_plotXMax;
    m_plotYMin = other->m_plotYMin;
    m_plotYMax = other->m_plotYMax;
    dropPathCache();
}

void Graph::resetPlotRange() {
    m_plotXMin = m_dataXMin;
    m_plotXMax = m_dataXMax;
    m_plotYMin = m_dataYMin;
    m_plotYMax = m_dataYMax;
}

void Graph::extendPlotRange() {
    if (m_plotXMax == kNoLow)
        return;
    // Grows and never shrinks: a range of 0 to 10 with data from 2 to 15 becomes 0 to 15.
    m_plotXMin = std::min(m_plotXMin, m_dataXMin);
    m_plotXMax = std::max(m_plotXMax, m_dataXMax);
    m_plotYMin = std::min(m_plotYMin, m_dataYMin);
    m_plotYMax = std::max(m_plotYMax, m_dataYMax);
}

void Graph::markSegment(std::int32_t segment) {
    // Skipped segments get -1 so that the vector index stays equal to the segment number: marking
    // segment 3 after only segment 0 puts -1 at 1 and 2. The signed comparison keeps a negative
    // number from turning into a huge bound.
    while (static_cast<std::int64_t>(m_segmentStarts.size()) < segment)
        m_segmentStarts.push_back(-1);
    m_segmentStarts.push_back(static_cast<std::int32_t>(pointCount()));
}

// ---- thinning

double Graph::zoomRatio(const Vantrel::Transforms::CoordinateMapping& mapping) {
    const double boundsWidth = mapping.m_bounds.sizeX();
    if (boundsWidth == 0.0)
        return 1.0;
    // Showing a quarter of the bounds gives 0.25, which cuts the step to a quarter and so keeps
    // more points in view.
    return mapping.m_worldRectangle.m_width / boundsWidth;
}

double Graph::thinningStep(double zoomRatio) const {
    return ThinningStep(pointCount(), m_pixelWidth, zoomRatio);
}

// Visits each taken index with its point; a point not taken is not read.
template <class Visit> void Graph::forEachTaken(double step, Visit visit) const {
    // The threshold grows by the fractional step, so rounding does not add up: a step of 2.5 takes
    // 0, 3, 5, 8 and 10. Steps of 1 or less take every point.
    double threshold = 0.0;
    const std::size_t count = pointCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<double>(i) < threshold)
            continue;
        visit(i, pointAt(i));
        threshold += step;
    }
}

// Only notes the request. The point count is fixed now, but the pixel width is read when
// thinnedPoints does the work.
void Graph::buildThinnedPoints(double zoomRatio) {
    m_thinnedPoints.clear();
    m_pendingThinning.emplace(zoomRatio, pointCount());
}

const std::vector<Vector3D>& Graph::thinnedPoints() const {
    if (m_pendingThinning) {
        // Copied out before the reset, which destroys the stored pair. Clearing the request makes
        // later calls return the finished list.
        const auto [zoomRatio, pointCount] = *m_pendingThinning;
        m_pendingThinning.reset();
        makeThinnedPoints(ThinningStep(pointCount, m_pixelWidth, zoomRatio), pointCount);
    }
    return m_thinnedPoints;
}

// Each display point is the mean of the points from one taken point up to the next.
void Graph::makeThinnedPoints(double step, std::size_t pointCount) const {
    m_thinnedPoints.clear();
    double threshold = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    std::size_t count = 0;
    std::vector<Vector3D>& thinned = m_thinnedPoints;
    // Threshold, sums and count carry over from block to block, so the means do not depend on
    // where the run's storage is divided.
    forEachBlock(0, pointCount, [&](std::size_t from, const auto* block, std::size_t size) {
        // In locals while the block is read, as in one loop over all points.
        double blockThreshold = threshold;
        double blockSumX = sumX;
        double blockSumY = sumY;
        std::size_t blockCount = count;
        for (std::size_t k = 0; k < size; ++k) {
            const std::size_t i = from + k;
            blockSumX += XOf(block[k]);
            blockSumY += YOf(block[k]);
            ++blockCount;
            const bool taken = static_cast<double>(i) >= blockThreshold;
            // A group closes at a taken point or at the very last one, so a partial group at the
            // end is not lost. With a step of 2.5 the groups are point 0, points 1 to 3, points 4
            // to 5 and so on.
            if (!taken && i + 1 < pointCount)
                continue;
            thinned.emplace_back(blockSumX / blockCount, blockSumY / blockCount, 0.0);
            blockSumX = blockSumY = 0.0;
            blockCount = 0;
            if (taken)
                blockThreshold += step;
        }
        threshold = blockThreshold;
        sumX = blockSumX;
        sumY = blockSumY;
        count = blockCount;
    });
}

// ---- drawing

void Graph::dropPathCache() {
    m_cachedPath.reset();
    m_cachedDevicePath.reset();
}

// Picks one way of drawing: the live curve comes first, then the highlight modes, and the cached
// path for the rest. The highlight modes draw the highlight alone, without the full curve.
void Graph::draw(DrawingContext& context, const PaintOptions& options, const ZendalDataGuid& emphasisedRunKey) {
    const std::size_t pointCount = this->pointCount();
    // A line needs two points; drawLive also relies on this when it reads the last point.
    if (!isVisible() || pointCount < 2) {
        m_drawn = false;
        return;
    }
    const double ratio = zoomRatio(context.mapping());
    const double step = thinningStep(ratio);
    const Vantrel::Geometry::Point2 centre = ViewCentre(context.mapping());
    const bool dirty = pointCount != m_cachedPointCount || step != m_cachedStep ||
                       std::hypot(centre.m_x - m_cachedViewCentre.m_x, centre.m_y - m_cachedViewCentre.m_y) >
                           kViewTolerance;
    // Updated only after the comparison above, which needs the values of the previous drawing.
    m_cachedPointCount = pointCount;
    m_cachedStep = step;
    m_cachedViewCentre = centre;
    m_drawn = true;

    if (IsCurrentTestRunning()) {
        drawLive(context, step);
        return;
    }
    const std::int32_t mode = options.m_highlightMode;
    const bool highlight = mode == PaintOptions::kHighlightArea || mode == PaintOptions::kHighlightSampleRange ||
                           mode == PaintOptions::kHighlightRangesPale || mode == PaintOptions::kHighlightRanges;
    // Applies to highlight modes only. The graph already counts as drawn here, even though a graph
    // of another run puts nothing on the screen.
    if (highlight && !MatchesRun(emphasisedRunKey, m_runKey))
        return;
    switch (mode) {
    case PaintOptions::kHighlightSampleRange:
        drawSampleRange(context, options, step);
        return;
    case PaintOptions::kHighlightArea:
        drawArea(context, options, step);
        return;
    case PaintOptions::kHighlightRangesPale:
    case PaintOptions::kHighlightRanges:
        drawRanges(context, options, step);
        return;
    default:
        drawNormal(context, ratio, dirty);
    }
}

void Graph::drawLive(DrawingContext& context, double step) {
    // The live curve is drawn line by line, so both paths are dropped and the next normal drawing
    // builds new ones.
    dropPathCache();
    const NimbralOSColor own = colour();
    Point previous;
    bool started = false;
    forEachTaken(step, [&](std::size_t, const Point& point) {
        // The mark of the line's starting point chooses its colour, so a change of mark shows from
        // the next line on.
        if (started)
            context.drawLine(at(previous), at(point), previous.m_mark == 0 ? kLivePale : own, 1);
        previous = point;
        started = true;
    });
    // Uses the true last point, which the thinning step may have passed over.
    context.drawMarker(at(pointAt(pointCount() - 1)), kLastPoint);
}

void Graph::drawSampleRange(DrawingContext& context, const PaintOptions& options, double step) {
    const auto first = static_cast<std::int64_t>(options.m_highlightFirstSample);
    const auto last = static_cast<std::int64_t>(options.m_highlightLastSample);
    Point previous;
    bool started = false;
    forEachTaken(step, [&](std::size_t i, const Point& point) {
        const auto index = static_cast<std::int64_t>(i);
        // Compares the point's index in the whole curve, not its place among the taken points, so
        // the limits hold at any zoom. Both limits are included.
        if (index < first || index > last)
            return;
        if (started)
            context.drawLine(at(previous), at(point), kSampleHighlight, 3);
        previous = point;
        started = true;
    });
}

void Graph::drawArea(DrawingContext& context, const PaintOptions& options, double step) {
    const auto first = static_cast<std::int64_t>(options.m_highlightFirstSample);
    const auto last = static_cast<std::int64_t>(options.m_highlightLastSample);
    Vantrel::Transforms::CoordinateMapping& mapping = context.mapping();
    std::vector<Vector3D> area;
    forEachTaken(step, [&](std::size_t i, const Point& point) {
        const auto index = static_cast<std::int64_t>(i);
        if (index < first || index > last)
            return;
        // Starts on the base line below the first point. Points (2, 5) and (3, 7) give the outline
        // (2, 0), (2, 5), (3, 7), (3, 0), (2, 0).
        if (area.empty())
            area.emplace_back(point.m_x, 0.0, 0.0);
        area.push_back(at(point));
    });
    if (area.empty())
        return;
    // Closed along the base line back to where it started.
    area.emplace_back(area.back().x(), area.front().y(), 0.0);
    area.push_back(area.front());
    std::vector<Vantrel::Geometry::Point2> pixels;
    pixels.reserve(area.size());
    for (const Vector3D& point : area)
        pixels.push_back(mapping.pointToScreen(point));
    context.device().fillPolygon(pixels, kArea);
}

void Graph::drawRanges(DrawingContext& context, const PaintOptions& options, double step) {
    // A negative start of the first range means there are no ranges to draw.
    if (options.highlightRangeStart(0) < 0.0)
        return;
    const NimbralOSColor lineColour =
        options.m_highlightMode == PaintOptions::kHighlightRangesPale ? kPaleRangeHighlight : kSampleHighlight;
    std::size_t range = 0;
    Point previous;
    bool started = false;
    forEachTaken(step, [&](std::size_t i, const Point& point) {
        const double index = static_cast<double>(i);
        // One pass serves all ranges, which therefore have to be in ascending order: the range
        // number only moves up.
        if (options.highlightRangeStart(range) <= index && index <= options.highlightRangeEnd(range)) {
            if (started)
                context.drawLine(at(previous), at(point), lineColour, 3);
            previous = point;
            started = true;
        }
        // Tested after drawing, so the end sample still belongs to its range. Clearing started
        // keeps a line from bridging the gap to the next range: with 10 to 20 and 30 to 40,
        // nothing joins 20 to 30.
        if (index >= options.highlightRangeEnd(range)) {
            ++range;
            started = false;
        }
    });
}

void Graph::drawNormal(DrawingContext& context, double zoomRatio, bool dirty) {
    if (dirty)
        dropPathCache();
    // Also true when an earlier makePath gave nothing, so the path is tried again at each drawing.
    if (!m_cachedPath) {
        buildThinnedPoints(zoomRatio);
        m_cachedPath = context.makePath(thinnedPoints());
        // Dropped first, so that a failed makePath does not leave the old device path to be
        // stroked.
        m_cachedDevicePath.reset();
        if (m_cachedPath)
            m_cachedDevicePath = context.device().createPath(ThinByPixelColumn(m_cachedPath->points()));
    }
    if (!m_cachedDevicePath)
        return;
    context.device().strokePath(*m_cachedDevicePath, colour());
    // The marker sits on the last thinned point, a mean of the final group, so it meets the end of
    // the averaged curve. The list must be tested because back on an empty vector is undefined.
    if (!thinnedPoints().empty())
        context.drawMarker(thinnedPoints().back(), kLastPoint);
}

} // namespace Vantrel::GraphicalObjects
