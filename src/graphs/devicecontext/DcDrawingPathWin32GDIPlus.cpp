#include "DcDrawingPathWin32GDIPlus.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::OSIndependence::XP2 {

namespace {

using Point = DeviceContext::Point;

// The stroke's pen is one pixel wide.
constexpr double kHalfPen = 0.5;
// Pixels from the origin beyond which a path is always stroked whole.
constexpr double kFarthest = 1.0e6;

bool Steep(const Point& from, const Point& to) {
    const double run = std::fabs(to.m_x - from.m_x);
    return run <= DcDrawingPathWin32GDIPlus::kSteepRun &&
           std::fabs(to.m_y - from.m_y) > DcDrawingPathWin32GDIPlus::kSteepness * std::max(1.0, run);
}

// The context's path copied out, the context's path left empty; null when the copy failed.
cairo_path_t* TakePath(cairo_t* cr) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    if (path->status == CAIRO_STATUS_SUCCESS)
        return path;
    cairo_path_destroy(path);
    return nullptr;
}

void Destroy(cairo_path_t*& path) {
    if (path)
        cairo_path_destroy(path);
    path = nullptr;
}

// Where the miter join at `corner` reaches, as cairo draws it for a pen of one pixel; the corner itself
// when the join is bevelled.
Point MiterTip(const Point& before, const Point& corner, const Point& after, double miterLimit) {
    const double inX = corner.m_x - before.m_x, inY = corner.m_y - before.m_y;
    const double outX = after.m_x - corner.m_x, outY = after.m_y - corner.m_y;
    const double inLength = std::hypot(inX, inY), outLength = std::hypot(outX, outY);
    if (inLength == 0.0 || outLength == 0.0)
        return corner;
    const double cosine = (inX * outX + inY * outY) / (inLength * outLength);
    if (miterLimit * miterLimit * (1.0 + cosine) < 2.0)
        return corner;
    // Out along the bisector, away from the inside of the turn.
    const double bisectorX = inX / inLength - outX / outLength, bisectorY = inY / inLength - outY / outLength;
    const double bisectorLength = std::hypot(bisectorX, bisectorY);
    if (bisectorLength < 1e-9)
        return corner;
    const double reach = kHalfPen / std::sqrt((1.0 + cosine) / 2.0);
    return {corner.m_x + bisectorX / bisectorLength * reach, corner.m_y + bisectorY / bisectorLength * reach};
}

struct Box {
    double left, top, right, bottom;
    void include(const Point& point) {
        left = std::min(left, point.m_x);
        right = std::max(right, point.m_x);
        top = std::min(top, point.m_y);
        bottom = std::max(bottom, point.m_y);
    }
};

// Whole pixel rows of one pixel column.
struct ColumnSpan {
    double column, top, bottom;
    bool operator<(const ColumnSpan& other) const {
        return column != other.column ? column < other.column : top < other.top;
    }
};

void AddSpans(std::vector<ColumnSpan>& spans, const Box& box) {
    const double first = std::floor(box.left);
    const int columns = static_cast<int>(std::ceil(box.right) - first);
    for (int column = 0; column < columns; ++column)
        spans.push_back({first + column, std::floor(box.top), std::ceil(box.bottom)});
}

// The narrow spike of a miter join, from its corner to its tip, as a box of the pen's width.
void AddMiterTip(std::vector<ColumnSpan>& spans, const Point& before, const Point& corner, const Point& after,
                 double miterLimit) {
    const Point tip = MiterTip(before, corner, after, miterLimit);
    if (tip == corner)
        return;
    Box box{corner.m_x, corner.m_y, corner.m_x, corner.m_y};
    box.include(tip);
    box.left -= kHalfPen;
    box.right += kHalfPen;
    AddSpans(spans, box);
}

// The steep segment from points[i] to points[i + 1] as boxes of the pen's width, one per pixel of run,
// and the miter tips of its joins; each box widened to the whole pixels it touches.
void AddSteepSpans(std::vector<ColumnSpan>& spans, const std::vector<Point>& points, std::size_t i,
                   double miterLimit) {
    const Point& from = points[i];
    const Point& to = points[i + 1];
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(to.m_x - from.m_x))));
    for (int piece = 0; piece < pieces; ++piece) {
        const double start = static_cast<double>(piece) / pieces,
                     end = static_cast<double>(piece + 1) / pieces;
        const Point a{from.m_x + (to.m_x - from.m_x) * start, from.m_y + (to.m_y - from.m_y) * start};
        const Point b{from.m_x + (to.m_x - from.m_x) * end, from.m_y + (to.m_y - from.m_y) * end};
        AddSpans(spans, {std::min(a.m_x, b.m_x) - kHalfPen, std::min(a.m_y, b.m_y),
                         std::max(a.m_x, b.m_x) + kHalfPen, std::max(a.m_y, b.m_y)});
    }
    if (i > 0)
        AddMiterTip(spans, points[i - 1], from, to, miterLimit);
    if (i + 2 < points.size())
        AddMiterTip(spans, from, to, points[i + 2], miterLimit);
}

// Whole-pixel rectangles fill without cairo's anti-aliasing rasteriser; merged per column so that none
// overlaps another.
void AddMergedSpans(cairo_t* cr, std::vector<ColumnSpan>& spans) {
    std::sort(spans.begin(), spans.end());
    std::size_t i = 0;
    while (i < spans.size()) {
        ColumnSpan merged = spans[i];
        for (++i; i < spans.size() && spans[i].column == merged.column && spans[i].top <= merged.bottom; ++i)
            merged.bottom = std::max(merged.bottom, spans[i].bottom);
        cairo_rectangle(cr, merged.column, merged.top, 1.0, merged.bottom - merged.top);
    }
}

} // namespace

DcDrawingPathWin32GDIPlus::DcDrawingPathWin32GDIPlus(cairo_t* cr, const std::vector<Point>& points) {
    if (points.size() < 2)
        return;
    // Built on the context's own path, which is left empty again.
    cairo_new_path(cr);
    cairo_move_to(cr, points.front().m_x, points.front().m_y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].m_x, points[i].m_y);
    m_path = TakePath(cr);
    if (m_path)
        makeCheapForm(cr, points);
}

DcDrawingPathWin32GDIPlus::~DcDrawingPathWin32GDIPlus() {
    Destroy(m_path);
    Destroy(m_shallowPart);
    Destroy(m_steepBoxes);
}

void DcDrawingPathWin32GDIPlus::makeCheapForm(cairo_t* cr, const std::vector<Point>& points) {
    // Far points (a deep zoom) and undefined ones are left to cairo's stroker.
    const auto near = [](const Point& point) {
        return std::fabs(point.m_x) <= kFarthest && std::fabs(point.m_y) <= kFarthest;
    };
    if (!std::all_of(points.begin(), points.end(), near))
        return;
    double steepRows = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (Steep(points[i], points[i + 1]))
            steepRows += std::fabs(points[i + 1].m_y - points[i].m_y);
    if (steepRows <= kDenseRows)
        return;
    // Miter tips reach as far as the joins the full stroke would draw.
    const double miterLimit =
        cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER ? cairo_get_miter_limit(cr) : 0.0;

    bool open = false;
    bool anyShallow = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (Steep(points[i], points[i + 1])) {
            open = false;
            continue;
        }
        if (!open)
            cairo_move_to(cr, points[i].m_x, points[i].m_y);
        cairo_line_to(cr, points[i + 1].m_x, points[i + 1].m_y);
        open = anyShallow = true;
    }
    if (anyShallow) {
        m_shallowPart = TakePath(cr);
        if (!m_shallowPart)
            return;
    }
    std::vector<ColumnSpan> spans;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (Steep(points[i], points[i + 1]))
            AddSteepSpans(spans, points, i, miterLimit);
    AddMergedSpans(cr, spans);
    m_steepBoxes = TakePath(cr);
    if (!m_steepBoxes)
        Destroy(m_shallowPart);
}

} // namespace Vantrel::OSIndependence::XP2
