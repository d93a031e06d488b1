// The tools' drawing building blocks: positions, levels, lines, spans, dots, the information box and
// the marks of the label-placement grid.
#include "VisualTool.h"

#include "AnnotationEditingSeams.h"
#include "CoefficientTestContext.h"
#include "GraphAnnotationSettings.h"
#include "KvTest.h"
#include "RunCurve.h"
#include "ToolCurveMemo.h"
#include "ToolPlacementGrid.h"

#include <algorithm>
#include <cmath>

// While true, a selected tool's box in mode 1 or 2 may be put back at its pinned place;
// placeInfoBox sets it to false after such a placement.
bool RePlacePinnedBoxes = false;

namespace {

using Point = GraphAnnotation::Point;
using Rect = GraphAnnotation::Rect;
using Mapping = GraphAnnotation::Mapping;

// Tolerance for comparing doubles, used for the unset value and for two x that count as equal.
constexpr double kNear = 5e-8;
// In screen units, since it is added to points already mapped to the screen; ticks keep their
// length at any zoom.
constexpr double kTick = 10.0;
constexpr std::int32_t kLineWidth = 3;
// Half the height of one box line: box heights are computed as twice this per line, so three lines
// need 60.
constexpr std::int32_t kBoxRowPixels = 10;

constexpr ColorValue kGrey{128, 128, 128, 0, false};
constexpr ColorValue kBlue{0, 0, 255, 0, false};
constexpr ColorValue kGreen{0, 255, 0, 0, false};
constexpr ColorValue kRed{255, 0, 0, 0, false};
constexpr ColorValue kWhite{255, 255, 255, 0, false};
constexpr ColorValue kGuide{192, 192, 192, 128, false};
constexpr ColorValue kSelectedGuide{0, 255, 0, 128, false};
constexpr ColorValue kStartEndLine{192, 192, 255, 0, false};
constexpr ColorValue kTolerancePass{128, 255, 128, 128, false};
constexpr ColorValue kToleranceFail{255, 128, 128, 128, false};

bool IsUnset(double value) {
    return std::fabs(value - kUnsetValue) <= kNear;
}

// Changes the type alone and maps nothing, so the point handed in must already hold screen
// coordinates, such as m_linePoints[2] and [3].
Point ScreenPoint(const VisualTool::WorldPoint& point) {
    return {point.x, point.y};
}

// World y grows upward and m_y is the lower edge, so the top is the sum; pinned indents are
// subtracted from it.
double WorldTop(const Rect& world) {
    return world.m_y + world.m_height;
}

VisualTool::WorldPoint Midpoint(const VisualTool::WorldPoint& a, const VisualTool::WorldPoint& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// The part of the segment a-b inside the rectangle; false when none is.
bool ClipToRect(VisualTool::WorldPoint& a, VisualTool::WorldPoint& b, const Rect& rect) {
    // Points on the segment are a + t * (b - a) with t from 0 to 1, and each of the four edges
    // narrows that range. For a view of 0 to 10 both ways and a segment from (-5, 5) to (15, 5),
    // the left edge gives enter 0.25 and the right edge leave 0.75, so the ends become (0, 5) and
    // (10, 5).
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double enter = 0.0;
    double leave = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - rect.m_x, rect.m_x + rect.m_width - a.x, a.y - rect.m_y, rect.m_y + rect.m_height - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so dividing would fail. It is either wholly
        // outside, or the edge sets no limit; lying exactly on the edge counts as inside.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    // Equal values are kept: the segment then touches the rectangle in a single point and the
    // result is still true.
    if (enter > leave)
        return false;
    // b is computed from the original start as well, so that must be saved before a is
    // overwritten.
    const VisualTool::WorldPoint start = a;
    a = {start.x + enter * dx, start.y + enter * dy};
    b = {start.x + leave * dx, start.y + leave * dy};
    return true;
}

// The line through the midpoint of a and b with their slope (0 when their x are as good as equal),
// long enough to cross the view, clipped to it; false when it misses the view.
bool ExtendedLine(const CoefficientValuePair& a, const CoefficientValuePair& b, const Rect& world,
                  VisualTool::WorldPoint& from, VisualTool::WorldPoint& to) {
    const double slope = std::fabs(a.first - b.first) <= kNear ? 0.0 : (b.second - a.second) / (b.first - a.first);
    const VisualTool::WorldPoint centre{(a.first + b.first) / 2.0, (a.second + b.second) / 2.0};
    // Measured along x from the midpoint. For (2, 4) and (4, 8) in a view 10 by 10, the slope is
    // 2, the centre (3, 6) and the reach 40, so the line runs from (-37, -74) to (43, 86) before
    // clipping.
    const double reach = 2.0 * (world.m_width + world.m_height);
    from = {centre.x - reach, centre.y - reach * slope};
    to = {centre.x + reach, centre.y + reach * slope};
    return ClipToRect(from, to, world);
}

} // namespace

// One list shared by all tools: collectToleranceSegment adds a segment per tool, and
// drawToleranceSegments joins them into two lines.
std::vector<ToleranceSegment>& ToleranceSegments() {
    static std::vector<ToleranceSegment> segments;
    return segments;
}

// Needed before a new round of collecting. The segments hold screen points, so old ones would be
// joined with the new at places that no longer fit the view.
void ClearToleranceSegments() {
    ToleranceSegments().clear();
}

// ---- shared steps

ColorValue VisualTool::guideColour() const {
    return m_selected ? kSelectedGuide : kGuide;
}

// False when no run is selected or the index gives no values; x and y should then not be used.
bool VisualTool::runValuesAt(std::int32_t graphKind, double index, double& x, double& y) const {
    const KvRunPtr run = CurrentTestSelectedRun();
    return run && ToolValuesAtIndex(*run, graphKind, index, x, y);
}

// When the line misses the view, m_linePoints keeps the points of an earlier line, so callers must
// stop on false.
bool VisualTool::placeExtendedLine(Mapping& mapping) {
    WorldPoint from;
    WorldPoint to;
    if (!ExtendedLine(firstValuePair(), secondValuePair(), mapping.m_worldRectangle, from, to))
        return false;
    storeLinePoints(mapping, from, to);
    return true;
}

// Fixes the layout the drawing code relies on: slots 0 and 1 hold the ends in world coordinates, 2
// and 3 the same ends on the screen.
void VisualTool::storeLinePoints(Mapping& mapping, WorldPoint from, WorldPoint to) {
    m_linePoints[0] = from;
    m_linePoints[1] = to;
    const Point a = mapping.planarPointToScreen(from.x, from.y);
    const Point b = mapping.planarPointToScreen(to.x, to.y);
    m_linePoints[2] = {a.m_x, a.m_y};
    m_linePoints[3] = {b.m_x, b.m_y};
}

// The points are stored in each pass and for each graph kind, even when the test below lets
// nothing be drawn, so later steps find the current line.
void VisualTool::drawGuideLine(Context& context, std::int32_t graphKind, WorldPoint from, WorldPoint to,
                               ColorValue colour) {
    storeLinePoints(context.mapping(), from, to);
    if (positionsMatchGraphKind(graphKind) && m_drawPass == 0)
        context.device().drawLine(ScreenPoint(m_linePoints[2]), ScreenPoint(m_linePoints[3]), colour, kLineWidth);
}

// Callers check canDraw() first, as coefficient 0 is used unchecked. With load direction -1 a
// result at (3, 50) becomes (-3, -50) on graph kinds 2 and 3, but (3, -50) on the others.
VisualTool::WorldPoint VisualTool::signedResultPosition(std::int32_t graphKind) const {
    const CoefficientPoint position = coefficientAt(0)->getResultPosition();
    WorldPoint point{position.x, position.y};
    if (CoefficientTestContext::current().loadDirection() == -1) {
        point.y = -point.y;
        if (graphKind == 2 || graphKind == 3)
            point.x = -point.x;
    }
    return point;
}

// ---- the label-placement grid

void VisualTool::markInfoBoxArea(Context& context, std::int32_t) {
    // A box in mode 3 has no settled place yet: placeInfoBox will search this grid for one, so its
    // old indents must not take up room.
    if (getInfoBoxDisplayRectanglePinned() == 3)
        return;
    Mapping& mapping = context.mapping();
    const Rect& world = mapping.m_worldRectangle;
    const std::int32_t shown = shownCoefficientCount();
    // Width and height are screen sizes here and are converted to world units when the box is
    // marked. The size must match the one placeInfoBox uses, including the 20 by 20 for a box
    // without lines.
    double width = 2.0 * AnnotationBoxHalfWidth();
    double height = 2.0 * kBoxRowPixels * shown;
    if (shown < 1)
        width = height = 20.0;
    // Despite their names the indents are fractions: in a view from 0 to 200, a left indent of
    // 0.25 gives x = 50. The top indent counts down from the upper edge.
    const double x = world.m_x + getPinnedInfoBoxLeftIndentPercent() * world.m_width;
    const double y = WorldTop(world) - getPinnedInfoBoxTopIndentPercent() * world.m_height;
    ToolPlacementGrid::instance().markBox(x, y, mapping.widthToWorld(width), mapping.heightToWorld(height));
}

void VisualTool::markPositionTabs(Context&, std::int32_t graphKind) {
    // A tool whose coefficients are not made yet has no position on the run to mark (as it draws none).
    if (!first() || getInfoBoxDisplayRectanglePinned() == 3)
        return;
    // Works on copies of x and y, so the stored coordinates are not overwritten directly; the
    // position itself is still passed on by reference.
    const auto markTab = [this, graphKind](std::int32_t index, CurvePosition& position) {
        double x = position.x;
        double y = position.y;
        locatePositionOnRun(graphKind, index, x, y, position);
        if (position.anchor == kAnchorByY)
            ToolPlacementGrid::instance().markLeftward(x, y);
        else
            ToolPlacementGrid::instance().markDownward(x, y);
    };
    if (rangeMarkerCount() >= 1)
        markTab(0, m_startPosition);
    if (rangeMarkerCount() >= 2)
        markTab(1, m_endPosition);
}

// ---- positions

void VisualTool::placeResultPoint(Context&, std::int32_t graphKind) {
    if (!canDraw())
        return;
    m_markerColour = kGrey;
    const KvCoefficientPtr coefficient = coefficientAt(0);
    double x = 0.0;
    double y = 0.0;
    // If the run gives no values, the earlier result point stays and is used again below.
    if (runValuesAt(graphKind, coefficient->getResultIndex(), x, y))
        m_resultPoint = {x, y};
    // m_drawnResultPoint is what the information box refers to. Line and span methods that run
    // later move it to the middle of what they draw.
    m_drawnResultPoint = m_resultPoint;
}

// Index 0 means the start and any other value the end. The matching position, value point, tab and
// marker rectangle must be picked together, or one end would be drawn with the other's geometry.
void VisualTool::locateWithTab(Context& context, std::int32_t graphKind, std::int32_t index) {
    CurvePosition& position = index == 0 ? m_startPosition : m_endPosition;
    WorldPoint& point = index == 0 ? m_valuePoint : m_endValuePoint;
    Tab& tab = index == 0 ? m_startTab : m_endTab;
    point = {position.x, position.y};
    locatePositionOnRun(graphKind, index, point.x, point.y, position);
    axisTabRect(position.anchor, point.x, point.y, tab.world, tab.screen, index == 0 ? m_startMarkerRect : m_endMarkerRect,
                context.mapping());
}

void VisualTool::drawMarkerOf(std::int32_t index, Context& context, std::int32_t graphKind, WorldPoint at) {
    if (!positionsMatchGraphKind(graphKind) || !m_selected)
        return;
    Tab& tab = index == 0 ? m_startTab : m_endTab;
    drawPositionMarker(index, context, (index == 0 ? m_startPosition : m_endPosition).anchor, at.x, at.y, tab.world,
                       tab.screen, index == 0 ? m_startMarkerRect : m_endMarkerRect, kGrey, 0);
}

void VisualTool::drawPositions(Context& context, std::int32_t graphKind, std::int32_t count) {
    if (!canDraw())
        return;
    completePositionKinds(graphKind);
    // All positions are located before any marker is drawn, so drawing starts with current points
    // and tab rectangles for both ends. The count should be 1 or 2; a higher index would repeat
    // the end.
    for (std::int32_t index = 0; index < count; ++index)
        locateWithTab(context, graphKind, index);
    for (std::int32_t index = 0; index < count; ++index)
        drawMarkerOf(index, context, graphKind, index == 0 ? m_valuePoint : m_endValuePoint);
    placeResultPoint(context, graphKind);
}

void VisualTool::drawStartPosition(Context& context, std::int32_t graphKind) {
    drawPositions(context, graphKind, 1);
}

void VisualTool::drawTwoPositions(Context& context, std::int32_t graphKind) {
    drawPositions(context, graphKind, 2);
}

void VisualTool::drawStartPositionWithResult(Context& context, std::int32_t graphKind) {
    if (!canDraw())
        return;
    completePositionKinds(graphKind);
    locateWithTab(context, graphKind, 0);
    // The marker goes to the result's own position instead of the start value found on the run,
    // while its tab still comes from locateWithTab.
    m_resultPoint = signedResultPosition(graphKind);
    drawMarkerOf(0, context, graphKind, m_resultPoint);
}

void VisualTool::drawPointLevel(Context& context, std::int32_t graphKind, bool fromTop) {
    if (!canDraw())
        return;
    completePositionKinds(graphKind);
    m_pointerPoint = {m_pointPosition.x, m_pointPosition.y};
    double lo = 0.0;
    double hi = 0.0;
    if (ToolSeriesRange(*CurrentTestSelectedRun(), graphKind, lo, hi) && !fromTop)
        std::swap(lo, hi);
    // The sensitivity is a percentage of the range, counted from one end. For a series from 0 to
    // 200 and a sensitivity of 25, the level is 150 from the top; with lo and hi swapped it is
    // -200 * 0.75 + 200 = 50.
    const double level = (hi - lo) * (1.0 - coefficientAt(0)->getSensitivity() / 100.0) + lo;
    if (positionsMatchGraphKind(graphKind)) {
        axisTabRect(kAnchorByY, m_pointerPoint.x, level, m_levelTab.world, m_levelTab.screen, m_pointMarkerRect,
                    context.mapping());
        if (m_selected && hasPointMarkers(graphKind))
            drawPositionMarker(2, context, kAnchorByY, m_pointerPoint.x, level, m_levelTab.world, m_levelTab.screen,
                               m_pointMarkerRect, kGrey, 0);
    }
    placeResultPoint(context, graphKind);
}

void VisualTool::drawPointLine(Context& context, std::int32_t graphKind) {
    if (!canDraw())
        return;
    completePositionKinds(graphKind);
    m_pointerPoint = {m_pointPosition.x, m_pointPosition.y};
    Mapping& mapping = context.mapping();
    if (!placeExtendedLine(mapping))
        return;
    // The left end of the visible line, because ExtendedLine starts at the centre minus the reach
    // and clipping keeps the direction. The tab is attached there.
    const WorldPoint from = m_linePoints[0];
    const ColorValue colour = hasScopeStartIndex() ? kGrey : kRed;
    const bool marked = m_selected && hasPointMarkers(graphKind);
    // This line belongs to pass 10, whereas drawGuideLine draws in pass 0.
    if (marked && m_drawPass == 10)
        context.device().drawLine(ScreenPoint(m_linePoints[2]), ScreenPoint(m_linePoints[3]), colour, 1);
    axisTabRect(kAnchorByX, from.x, from.y, m_levelTab.world, m_levelTab.screen, m_pointMarkerRect, mapping);
    if (marked)
        drawPositionMarker(2, context, kAnchorByX, from.x, from.y, m_levelTab.world, m_levelTab.screen,
                           m_pointMarkerRect, colour, 0);
}

// ---- lines and spans

void VisualTool::drawConnectingLine(Context& context, std::int32_t graphKind) {
    if (!canDraw())
        return;
    const WorldPoint from{m_startPosition.x, m_startPosition.y};
    const WorldPoint to{m_endPosition.x, m_endPosition.y};
    // Set before the pass is tested, so the information box can use the midpoint in whichever pass
    // it is placed.
    m_drawnResultPoint = Midpoint(from, to);
    drawGuideLine(context, graphKind, from, to, guideColour());
    if (!positionsMatchGraphKind(graphKind) || m_drawPass != 0)
        return;
    const ColorValue mark = m_editState == kEditPlacing ? kBlue : kGreen;
    context.device().drawMarker(context.mapping().planarPointToScreen(from.x, from.y), mark);
    context.device().drawMarker(context.mapping().planarPointToScreen(to.x, to.y), mark);
}

void VisualTool::drawSlopeLine(Context& context, std::int32_t graphKind) {
    if (!canDraw())
        return;
    const KvCoefficientPtr coefficient = coefficientAt(0);
    const CoefficientFieldPtr value = coefficient->valueHolder();
    // The value itself serves as the slope, in world y per world x. A missing field is treated
    // like an unset value and ends the drawing.
    const double slope = value ? value->toDouble() : kUnsetValue;
    if (IsUnset(slope))
        return;
    const Rect& world = context.mapping().m_worldRectangle;
    const CoefficientPoint position = coefficient->getResultPosition();
    // With slope 5, a result at (2, 10) and a reach of 40, the line runs from (-38, -190) to (42,
    // 210) and is then cut to the view.
    const double reach = 2.0 * (world.m_width + world.m_height);
    WorldPoint from{position.x - reach, position.y - reach * slope};
    WorldPoint to{position.x + reach, position.y + reach * slope};
    m_drawnResultPoint = {position.x, position.y};
    if (ClipToRect(from, to, world))
        drawGuideLine(context, graphKind, from, to, guideColour());
}

void VisualTool::drawSpanBetween(Context& context, std::int32_t graphKind, WorldPoint from, WorldPoint to) {
    m_drawnResultPoint = Midpoint(from, to);
    drawGuideLine(context, graphKind, from, to, guideColour());
}

// Fills just the x of both ends; the y read from the run is dropped, and callers set the level
// themselves. Starts {10, 50} with ends {20, 80} span the indices 10 to 80. On false, from.x may
// already have changed.
bool VisualTool::markerSpanEnds(std::int32_t graphKind, WorldPoint& from, WorldPoint& to) const {
    std::int32_t anchorKind = 0;
    std::vector<double> starts;
    std::vector<double> ends;
    if (!getMarkers(anchorKind, starts, ends) || starts.empty() || ends.empty())
        return false;
    double y = 0.0;
    return runValuesAt(graphKind, starts.front(), from.x, y) && runValuesAt(graphKind, ends.back(), to.x, y);
}

void VisualTool::drawMarkerSpan(Context& context, std::int32_t graphKind, bool ticksDown) {
    if (!canDraw())
        return;
    WorldPoint from;
    WorldPoint to;
    double x = 0.0;
    double y = 0.0;
    if (!markerSpanEnds(graphKind, from, to) || !runValuesAt(graphKind, coefficientAt(0)->getResultIndex(), x, y))
        return;
    // The span is level: both ends take the y of the curve at the result index.
    from.y = to.y = y;
    drawSpanBetween(context, graphKind, from, to);
    if (!positionsMatchGraphKind(graphKind) || m_drawPass != 0)
        return;
    const double tick = ticksDown ? kTick : -kTick;
    // Slots 2 and 3 are the screen ends that drawSpanBetween has just stored. Screen y grows
    // downward, so a positive tick points down.
    for (std::size_t end = 2; end < 4; ++end) {
        const Point at{m_linePoints[end].x, m_linePoints[end].y};
        context.device().drawLine(at, {at.m_x, at.m_y + tick}, guideColour(), kLineWidth);
    }
}

void VisualTool::drawMarkerSpanAtLevel(Context& context, std::int32_t graphKind, double y) {
    if (!canDraw())
        return;
    WorldPoint from;
    WorldPoint to;
    if (!markerSpanEnds(graphKind, from, to))
        return;
    from.y = to.y = y;
    drawSpanBetween(context, graphKind, from, to);
}

void VisualTool::drawVerticalSpan(Context& context, std::int32_t graphKind, double x, double firstIndex,
                                  double secondIndex) {
    // A negative index means there is no such point, so no span is drawn.
    if (!canDraw() || firstIndex < 0.0 || secondIndex < 0.0)
        return;
    WorldPoint from{x, 0.0};
    WorldPoint to{x, 0.0};
    double ignored = 0.0;
    if (!runValuesAt(graphKind, firstIndex, ignored, from.y) || !runValuesAt(graphKind, secondIndex, ignored, to.y))
        return;
    drawSpanBetween(context, graphKind, from, to);
}

void VisualTool::drawHorizontalSpan(Context& context, std::int32_t graphKind, double y, double firstIndex,
                                    double secondIndex) {
    if (!canDraw() || firstIndex < 0.0 || secondIndex < 0.0)
        return;
    // The level comes from the caller and has to be turned to the graph's sign here; the x values
    // are read from the run. Each direction other than 1 flips it, while signedResultPosition
    // flips for -1 alone.
    if (CoefficientTestContext::current().loadDirection() != 1)
        y = -y;
    WorldPoint from{0.0, y};
    WorldPoint to{0.0, y};
    double ignored = 0.0;
    if (!runValuesAt(graphKind, firstIndex, from.x, ignored) || !runValuesAt(graphKind, secondIndex, to.x, ignored))
        return;
    drawSpanBetween(context, graphKind, from, to);
}

void VisualTool::collectToleranceSegment(Context& context) {
    if (!canDraw())
        return;
    const KvCoefficientPtr coefficient = coefficientAt(0);
    const CoefficientFieldPtr first = coefficient->getTolerance(0);
    const CoefficientFieldPtr second = coefficient->getTolerance(1);
    if (!first || !second)
        return;
    const double a = std::fabs(first->toDouble());
    const double b = std::fabs(second->toDouble());
    // The larger limit always goes first, so first and second mean upper and lower for each tool
    // and the joined lines do not swap sides. Signs are dropped: limits of -5 and 12 give a
    // segment from 12 down to 5.
    storeLinePoints(context.mapping(), {m_startPosition.x, std::max(a, b)}, {m_startPosition.x, std::min(a, b)});
    m_drawnResultPoint = Midpoint({m_startPosition.x, m_startPosition.y}, {m_endPosition.x, m_endPosition.y});
    ToleranceSegments().push_back({ScreenPoint(m_linePoints[2]), ScreenPoint(m_linePoints[3])});
}

void VisualTool::drawToleranceSegments(Context& context, bool firstLineFlag, bool secondLineFlag) {
    std::vector<ToleranceSegment>& segments = ToleranceSegments();
    // One segment has no neighbour to be joined to, so at least two are needed.
    if (m_drawPass != 0 || segments.size() < 2)
        return;
    // Tools may be collected in any order, but the lines must run from left to right. Segments
    // with equal x keep the order in which they were collected. The shared list itself is sorted.
    std::stable_sort(segments.begin(), segments.end(), [](const ToleranceSegment& a, const ToleranceSegment& b) {
        return a.first.m_x < b.first.m_x;
    });
    const ColorValue firstColour = firstLineFlag ? kTolerancePass : kToleranceFail;
    const ColorValue secondColour = secondLineFlag ? kTolerancePass : kToleranceFail;
    // Each step joins a segment to the one before it, so three segments give two pieces for the
    // upper limit and two for the lower.
    for (std::size_t i = 1; i < segments.size(); ++i) {
        context.device().drawLine(segments[i - 1].first, segments[i].first, firstColour, 1);
        context.device().drawLine(segments[i - 1].second, segments[i].second, secondColour, 1);
    }
}

void VisualTool::drawStartEndLine(Context& context, std::int32_t graphKind) {
    if (!canDraw())
        return;
    const CoefficientValuePair start = firstValuePair();
    const CoefficientValuePair end = secondValuePair();
    drawGuideLine(context, graphKind, {start.first, start.second}, {end.first, end.second},
                  m_selected ? kBlue : kStartEndLine);
}

void VisualTool::drawExtendedStartEndLine(Context& context) {
    if (!canDraw() || !m_selected || m_drawPass != 0)
        return;
    // Overwrites the points drawStartEndLine stored, which happens just for a selected tool in
    // pass 0.
    if (placeExtendedLine(context.mapping()))
        context.device().drawLine(ScreenPoint(m_linePoints[2]), ScreenPoint(m_linePoints[3]), kBlue, kLineWidth);
}

// ---- dots

void VisualTool::drawResultDot(Context& context, std::int32_t) {
    // A negative result index stands for no result, so there is no dot to draw.
    if (!canDraw() || coefficientAt(0)->getResultIndex() < 0.0 || m_drawPass != 10)
        return;
    context.device().fillCircle(context.mapping().planarPointToScreen(m_resultPoint.x, m_resultPoint.y), 2.0,
                                m_editState == kEditPlacing ? kBlue : kGreen);
}

void VisualTool::drawResultPositionDot(Context& context, std::int32_t graphKind) {
    if (!canDraw())
        return;
    // Must precede drawResultDot, which takes its place from m_resultPoint.
    m_resultPoint = signedResultPosition(graphKind);
    m_drawnResultPoint = m_resultPoint;
    drawResultDot(context, graphKind);
}

// ---- the information box

void VisualTool::placeInfoBox(Context& context) {
    // Modes 1 and 2 put the box at its stored indents, mode 3 looks for a free place once and then
    // becomes mode 1, and other modes let the box follow the drawn result point. That point must
    // therefore be set before this runs.
    Mapping& mapping = context.mapping();
    const Rect& world = mapping.m_worldRectangle;
    const std::int32_t lines = shownCoefficientCount();
    // Reads the indents when called, not when defined; the mode 3 branch relies on this to get the
    // place it has just stored.
    const auto pinnedPoint = [this, &world] {
        return WorldPoint{world.m_x + getPinnedInfoBoxLeftIndentPercent() * world.m_width,
                          WorldTop(world) - getPinnedInfoBoxTopIndentPercent() * world.m_height};
    };
    const std::int32_t mode = getInfoBoxDisplayRectanglePinned();
    if (mode == 1 || mode == 2) {
        // A held box stays where it is, so a box being moved is not pulled back to its stored
        // indents. A selected tool holds its box unless RePlacePinnedBoxes asks otherwise; an
        // unselected one holds it while the box is edited or in drag phase 2.
        const bool held = m_selected ? !RePlacePinnedBoxes : (m_editState == kEditBox || AnnotationDragPhase == 2);
        if (held)
            return;
        const WorldPoint at = pinnedPoint();
        placeBox(at.x, at.y, mapping, lines);
        RePlacePinnedBoxes = false;
        return;
    }
    if (mode == 3) {
        double halfWidth = AnnotationBoxHalfWidth();
        double halfHeight = static_cast<double>(kBoxRowPixels) * lines;
        if (lines < 1)
            halfWidth = halfHeight = 10.0;
        double left = 0.0;
        double top = 0.0;
        // The place comes back as fractions of the view, fit to be stored as indents. If none is
        // free, the code falls through to the result point and the mode stays 3, so the next
        // drawing searches again.
        if (ToolPlacementGrid::instance().findFreePlace(left, top, m_drawnResultPoint.x, m_drawnResultPoint.y,
                                                        mapping.widthToWorld(2.0 * halfWidth),
                                                        mapping.heightToWorld(2.0 * halfHeight))) {
            setPinnedInfoBoxLeftIndentPercent(left);
            setPinnedInfoBoxTopIndentPercent(top);
            const WorldPoint at = pinnedPoint();
            placeBox(at.x, at.y, mapping, lines);
            setInfoBoxDisplayRectanglePinned(1);
            return;
        }
    }
    const Rect box = placeBox(m_drawnResultPoint.x, m_drawnResultPoint.y, mapping, lines);
    // The indents are divided by these sizes, so an empty view leaves the stored ones unchanged.
    if (world.m_width == 0.0 || world.m_height == 0.0)
        return;
    // The reverse of pinnedPoint, so a box pinned later stays where it is now. In a view from 0 to
    // 200 wide and 0 to 100 high, a box centred at (50, 90) gives 0.25 and 0.1.
    setPinnedInfoBoxLeftIndentPercent(std::fabs(world.m_x - (box.m_x + box.m_width / 2.0)) / world.m_width);
    setPinnedInfoBoxTopIndentPercent(std::fabs(box.m_y + box.m_height / 2.0 - WorldTop(world)) / world.m_height);
}

void VisualTool::drawPinnedTextBox(Context& context) {
    if (m_selected || m_editState == kEditBox || AnnotationDragPhase == 2)
        return;
    const Rect& world = context.mapping().m_worldRectangle;
    drawPinnedText(context, world.m_x + getPinnedTextBoxLeftIndentPercent() * world.m_width,
                   WorldTop(world) - getPinnedTextBoxTopIndentPercent() * world.m_height, shownCoefficientCount());
}

bool VisualTool::drawBoxAndLabels(Context& context, bool withRunColour) {
    if (!canDraw())
        return false;
    // Comes before the test for a result, so a box gets its place even while there is nothing to
    // show in it.
    placeInfoBox(context);
    const KvCoefficientPtr coefficient = coefficientAt(0);
    if (coefficient->getResultIndex() < 0.0)
        return false;
    ColorValue boxColour = kWhite;
    // The run's colour needs both a multi-run tool and a multi-run algorithm, plus a run that the
    // test still finds by its id; otherwise the box stays white.
    if (withRunColour && coefficient->isMultiRunTool() && coefficient->isMultiRunAlgorithm() && gKvTestPtr)
        if (const KvRunPtr run = gKvTestPtr->findRunById(coefficient->getRunId()))
            boxColour = {run->runColour().red, run->runColour().green, run->runColour().blue, 0, false};
    drawCoefficientBox(context, m_drawnResultPoint.x, m_drawnResultPoint.y, boxColour);
    // True lets the caller add value labels, which are shown for a selected tool alone.
    return m_selected;
}

void VisualTool::drawPointResult(Context& context, std::int32_t) {
    if (!drawBoxAndLabels(context, false))
        return;
    // The label shows while the point is being edited and afterwards until its timer runs out.
    if (m_editState == kEditPoint || !m_pointLabelTimer.isExpired())
        drawValueLabel(context, m_pointerPoint.x, m_pointerPoint.y, m_levelTab.screen, getPositionChannelName(),
                       getValueText(), m_pointLabelTimer);
}

void VisualTool::drawResult(Context& context, std::int32_t graphKind) {
    if (!drawBoxAndLabels(context, true))
        return;
    // Start and end have separate timers, so both labels can be visible at once, for instance when
    // one is edited before the other's timer has expired.
    if (m_editState == kEditStart || !m_startLabelTimer.isExpired())
        drawValueLabel(context, m_valuePoint.x, m_valuePoint.y, m_startTab.screen, getStartPositionLabel(),
                       getStartPositionValueText(graphKind), m_startLabelTimer);
    if (m_editState == kEditEnd || !m_endLabelTimer.isExpired())
        drawValueLabel(context, m_endValuePoint.x, m_endValuePoint.y, m_endTab.screen, getEndPositionLabel(),
                       getEndPositionValueText(graphKind), m_endLabelTimer);
}
