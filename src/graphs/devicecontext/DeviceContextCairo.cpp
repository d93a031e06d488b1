/*
 * Draws the graphs' shapes, text and clip on a cairo context that the caller lends. A shape is
 * first laid down as the context's current path, then stroked or filled in one colour, after which
 * cairo leaves the path empty for the next shape. Dashed figures come from DashedFigures as lists
 * of pieces that are drawn as short lines or arcs. Text is handed to DeviceContextText with its
 * rectangle cut to whole pixels. The clip is kept as a list of steps and replayed from an
 * unclipped context after each change, while saveClip and restoreClip work on a stack of copies.
 */
#include "DeviceContextCairo.h"

#include "DashedFigures.h"
#include "DeviceContextText.h"
#include "NimbralOSTextStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Vantrel::OSIndependence::XP2 {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMarkerRadius = 3.0;
// Far beyond any window, so that an excluded rectangle is cut out of everything else.
constexpr double kEverywhere = 1.0e6;

// Wraps a component into 0 to 255 before scaling it to cairo's 0 to 1. The added 256 is for
// negative values, whose remainder is negative in C++: -1 becomes 255 and so 1.0, while 256 wraps
// round to 0.
double Channel(std::int32_t value) {
    return static_cast<double>(((value % 256) + 256) % 256) / 255.0;
}

// Whole pixels, truncated towards zero as the integer drawing calls take them, on the pixel's centre.
double OnPixel(double value) {
    // 10.7 becomes 10.5, so a pen one pixel wide covers the single row from 10 to 11 instead of
    // straddling two.
    return std::trunc(value) + 0.5;
}

// Adds the ellipse that fills the box to the current path as a scaled unit circle. A box without
// width or height adds nothing, since a scale of zero would put the context into an error state.
void Ellipse(cairo_t* cr, double x, double y, double width, double height) {
    if (width <= 0.0 || height <= 0.0)
        return;
    cairo_save(cr);
    cairo_translate(cr, x + width / 2.0, y + height / 2.0);
    cairo_scale(cr, width / 2.0, height / 2.0);
    // Without a new sub-path the arc would be joined by a line to whatever point came before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_close_path(cr);
    // The matrix goes back but the path stays, as cairo does not save paths. Restoring before the
    // stroke keeps the pen round instead of stretched with the ellipse.
    cairo_restore(cr);
}

} // namespace

void DeviceContextCairo::source(NimbralOSColor colour) {
    // Transparency runs against cairo's alpha: 0 gives 1.0, opaque, and 255 gives 0.0, invisible.
    cairo_set_source_rgba(m_cr, Channel(colour.m_red), Channel(colour.m_green), Channel(colour.m_blue),
                          1.0 - Channel(colour.m_transparency));
}

// Strokes the current path and uses it up. Only a dashed value of exactly 1 gives dashes, which
// grow with the pen: 3 pixels on and 1 off for a width of 1, 6 and 2 for a width of 2.
void DeviceContextCairo::stroke(NimbralOSColor colour, double penWidth, int dashed) {
    source(colour);
    cairo_set_line_width(m_cr, penWidth);
    if (dashed == 1) {
        const double pattern[] = {3.0 * penWidth, 1.0 * penWidth};
        cairo_set_dash(m_cr, pattern, 2, 0.0);
    }
    cairo_stroke(m_cr);
    // The dash pattern would otherwise stay on the context and break up the next solid line.
    cairo_set_dash(m_cr, nullptr, 0, 0.0);
}

// Fills and uses up the current path. Under the even-odd rule, areas that a self-crossing outline
// encloses twice stay empty; the rule remains set on the context afterwards.
void DeviceContextCairo::fill(NimbralOSColor colour) {
    source(colour);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_cr);
}

// ---- points, lines and outlines

void DeviceContextCairo::fillDot(Point point, NimbralOSColor colour) {
    // The point is the top left of the dot's one-pixel box, not its centre, unlike the marker
    // below.
    Ellipse(m_cr, point.m_x, point.m_y, 1.0, 1.0);
    fill(colour);
}

void DeviceContextCairo::fillMarker(Point point, NimbralOSColor colour) {
    Ellipse(m_cr, point.m_x - kMarkerRadius, point.m_y - kMarkerRadius, 2 * kMarkerRadius, 2 * kMarkerRadius);
    fill(colour);
}

// The coordinates are not moved to pixel centres: on an unscaled context a one-pixel horizontal
// line at y = 10 covers half of row 9 and half of row 10.
void DeviceContextCairo::drawLine(Point from, Point to, NimbralOSColor colour, int penWidth) {
    cairo_move_to(m_cr, from.m_x, from.m_y);
    cairo_line_to(m_cr, to.m_x, to.m_y);
    stroke(colour, penWidth, 0);
}

void DeviceContextCairo::drawDashedLine(Point from, Point to, NimbralOSColor colour) {
    cairo_move_to(m_cr, from.m_x, from.m_y);
    cairo_line_to(m_cr, to.m_x, to.m_y);
    stroke(colour, 1.0, 1);
}

void DeviceContextCairo::drawDashedLineGdi(Point from, Point to, int phase, NimbralOSColor colour) {
    const std::vector<LinePiece> dashes = LineDashes(from, to, phase);
    if (dashes.empty())
        return;
    // Each dash begins with its own move, so the gaps stay open although all dashes are painted by
    // one stroke.
    for (const LinePiece& dash : dashes) {
        cairo_move_to(m_cr, OnPixel(dash.m_from.m_x), OnPixel(dash.m_from.m_y));
        cairo_line_to(m_cr, OnPixel(dash.m_to.m_x), OnPixel(dash.m_to.m_y));
    }
    // Smoothing is off for this stroke only; the earlier mode is put back because the other shapes
    // rely on it.
    const cairo_antialias_t before = cairo_get_antialias(m_cr);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    source(colour);
    cairo_set_line_width(m_cr, 1.0);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(m_cr);
    cairo_set_antialias(m_cr, before);
}

void DeviceContextCairo::drawRectOutline(Rect rect, NimbralOSColor colour, int penWidth) {
    cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    stroke(colour, penWidth, 0);
}

// Lays down the outline without painting it, so that drawRoundRect and fillRoundRect share one
// shape. The diameter loses its fraction, so 7.9 gives 7 and 0.9 gives a plain rectangle. The arcs
// keep clear of each other only while the diameter is no larger than either side.
void DeviceContextCairo::roundRectPath(Rect rect, double cornerDiameter) {
    const double d = std::trunc(cornerDiameter);
    if (d <= 0.0) {
        cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
        return;
    }
    // Quarter arcs of a d by d square in each corner, clockwise on the screen from the top left.
    const double r = d / 2.0;
    const double right = rect.m_x + rect.m_width - d;
    const double bottom = rect.m_y + rect.m_height - d;
    const struct {
        double x, y, fromDegrees;
    } corners[] = {{rect.m_x, rect.m_y, 180}, {right, rect.m_y, 270}, {right, bottom, 0}, {rect.m_x, bottom, 90}};
    cairo_new_sub_path(m_cr);
    // cairo joins each arc to the end of the one before with a straight line, which draws the
    // sides. Angles grow clockwise with y down, so 180 to 270 degrees leads from the left edge to
    // the top one.
    for (const auto& corner : corners)
        cairo_arc(m_cr, corner.x + r, corner.y + r, r, corner.fromDegrees * kPi / 180.0,
                  (corner.fromDegrees + 90.0) * kPi / 180.0);
    cairo_close_path(m_cr);
}

void DeviceContextCairo::drawRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) {
    roundRectPath(rect, cornerDiameter);
    stroke(colour, 1.0, 0);
}

void DeviceContextCairo::strokePath(const DevicePath& path, NimbralOSColor colour) {
    const std::vector<Point>& points = path.points();
    if (points.size() < 2)
        return;
    cairo_move_to(m_cr, points.front().m_x, points.front().m_y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].m_x, points[i].m_y);
    stroke(colour, 1.0, 0);
}

// ---- circles and arcs

void DeviceContextCairo::drawDashedCircle(Point centre, double radius, int phase, int, NimbralOSColor colour,
                                          int dashed) {
    // Each dash is a separate stroke, so with dashed set to 1 the dashes are themselves broken up
    // by the pen's pattern. The unnamed segment argument has no effect here.
    for (const ArcPiece& dash : CircleDashes(phase))
        drawArc(centre, radius, dash.m_start, dash.m_end, colour, dashed);
}

void DeviceContextCairo::drawCircle(Point centre, double radius, NimbralOSColor colour, int dashed) {
    if (radius > kLargestRadius)
        return;
    Ellipse(m_cr, centre.m_x - radius, centre.m_y - radius, 2 * radius, 2 * radius);
    stroke(colour, 1.0, dashed);
}

void DeviceContextCairo::drawDashedArc(Point centre, double radius, double start, double end, int phase,
                                       int segment, NimbralOSColor colour, int dashed) {
    for (const ArcPiece& dash : ArcDashes(start, end, phase, segment))
        drawArc(centre, radius, dash.m_start, dash.m_end, colour, dashed);
}

void DeviceContextCairo::drawArc(Point centre, double radius, double start, double end, NimbralOSColor colour,
                                 int dashed) {
    if (radius <= 0.0)
        return;
    const ScreenArc arc = ScreenArcOf(start, end);
    const double from = arc.m_startDegrees * kPi / 180.0;
    // cairo_arc runs towards growing angles, which is clockwise on the screen, so the clockwise
    // sweep is simply added to the start.
    const double to = (arc.m_startDegrees + arc.m_sweepDegrees) * kPi / 180.0;
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, centre.m_x, centre.m_y, radius, from, to);
    stroke(colour, 1.0, dashed);
}

// ---- fills

void DeviceContextCairo::fillPolygon(const std::vector<Point>& points, NimbralOSColor colour) {
    // An empty list has no first point to move to, and front() on it would be undefined.
    if (points.empty())
        return;
    cairo_move_to(m_cr, points.front().m_x, points.front().m_y);
    for (const Point& point : points)
        cairo_line_to(m_cr, point.m_x, point.m_y);
    cairo_close_path(m_cr);
    fill(colour);
}

void DeviceContextCairo::fillTriangle(Point a, Point b, Point c, NimbralOSColor colour) {
    fillPolygon({a, b, c}, colour);
}

void DeviceContextCairo::fillCircle(Point centre, double radius, NimbralOSColor colour) {
    Ellipse(m_cr, centre.m_x - radius, centre.m_y - radius, 2 * radius, 2 * radius);
    fill(colour);
}

void DeviceContextCairo::fillRect(Rect rect, NimbralOSColor colour) {
    cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    fill(colour);
}

void DeviceContextCairo::fillRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) {
    roundRectPath(rect, cornerDiameter);
    fill(colour);
}

// ---- text

void DeviceContextCairo::text(Rect rect, const std::wstring& text, NimbralOSColor colour, std::uintptr_t font,
                              int alignment, bool wrapped) {
    // The edges are cut separately, not the width: x = 10.6 with a width of 5.6 runs from 10 to
    // 16, six pixels wide.
    const auto whole = [](double value) { return static_cast<int>(std::trunc(value)); };
    DeviceContextText::DrawOn(m_cr, font, text, whole(rect.m_x), whole(rect.m_y), whole(rect.m_x + rect.m_width),
                              whole(rect.m_y + rect.m_height), colour, alignment, wrapped);
}

int DeviceContextCairo::textWidth(std::wstring text, int count) {
    // The count is held between 0 and the text's length. A negative one has to be caught before
    // the cast, which would turn it into a huge number and measure the whole text.
    const std::size_t shown = count < 0 ? 0 : std::min(static_cast<std::size_t>(count), text.size());
    return DeviceContextText::WidthOn(0, std::wstring_view(text).substr(0, shown));
}

void DeviceContextCairo::drawTextLeft(Rect rect, std::wstring value, NimbralOSColor colour, Style style) {
    text(rect, value, colour, style->fontHandle(), kAlignLeft, false);
}

void DeviceContextCairo::drawTextCentred(Rect rect, std::wstring value, NimbralOSColor colour, Style style) {
    text(rect, value, colour, style->fontHandle(), kAlignCentre, false);
}

void DeviceContextCairo::drawTextRight(Rect rect, std::wstring value, NimbralOSColor colour, Style style) {
    text(rect, value, colour, style->fontHandle(), kAlignRight, false);
}

void DeviceContextCairo::drawTextLeftPlain(Rect rect, std::wstring value, NimbralOSColor colour) {
    text(rect, value, colour, 0, kAlignLeft, false);
}

void DeviceContextCairo::drawTextCentredPlain(Rect rect, std::wstring value, NimbralOSColor colour) {
    text(rect, value, colour, 0, kAlignCentre, false);
}

void DeviceContextCairo::drawTextRightPlain(Rect rect, std::wstring value, NimbralOSColor colour) {
    text(rect, value, colour, 0, kAlignRight, false);
}

void DeviceContextCairo::drawTextWrapped(Rect rect, std::wstring value, NimbralOSColor colour) {
    text(rect, value, colour, 0, kAlignLeft, true);
}

// ---- clipping

void DeviceContextCairo::narrowClip(ClipKind kind, Rect rect) {
    // The first step turns the empty optional into a list; later steps are appended and narrow the
    // clip further.
    if (!m_clip)
        m_clip.emplace();
    m_clip->push_back({kind, rect});
    applyClip();
}

// cairo can narrow a clip or drop it but not widen it, so the whole list is replayed from an
// unclipped context.
void DeviceContextCairo::applyClip() {
    cairo_reset_clip(m_cr);
    if (!m_clip)
        return;
    const cairo_fill_rule_t rule = cairo_get_fill_rule(m_cr);
    cairo_new_path(m_cr);
    for (const ClipStep& step : *m_clip) {
        // The integer clip calls take whole pixels.
        const double x = std::trunc(step.m_rect.m_x);
        const double y = std::trunc(step.m_rect.m_y);
        const double right = std::trunc(step.m_rect.m_x + step.m_rect.m_width);
        const double bottom = std::trunc(step.m_rect.m_y + step.m_rect.m_height);
        switch (step.m_kind) {
        case ClipKind::Intersect:
            cairo_rectangle(m_cr, x, y, right - x, bottom - y);
            break;
        case ClipKind::Exclude:
            // Points inside the excluded rectangle lie in both rectangles and count as outside
            // under the even-odd rule; points elsewhere lie in the large one alone and stay
            // drawable.
            cairo_rectangle(m_cr, -kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere);
            cairo_rectangle(m_cr, x, y, right - x, bottom - y);
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            break;
        case ClipKind::Ellipse:
            // An ellipse without width or height leaves the path empty, and clipping to an empty
            // path shuts out all drawing.
            Ellipse(m_cr, x, y, right - x, bottom - y);
            break;
        }
        cairo_clip(m_cr);
        // Put back after each step, or the even-odd rule of an exclusion would carry over into
        // later steps and drawing.
        cairo_set_fill_rule(m_cr, rule);
    }
}

void DeviceContextCairo::intersectClipRectangle(Rect rect) {
    narrowClip(ClipKind::Intersect, rect);
}

void DeviceContextCairo::excludeClipRectangle(Rect rect) {
    narrowClip(ClipKind::Exclude, rect);
}

void DeviceContextCairo::intersectClipEllipse(Rect rect) {
    narrowClip(ClipKind::Ellipse, rect);
}

// Leaves the saved clips alone, so a later restoreClip can still bring one back.
void DeviceContextCairo::resetClip() {
    m_clip.reset();
    applyClip();
}

// Saves an entry even when there is no clip, so that saves and restores stay paired.
void DeviceContextCairo::saveClip() {
    m_saved.push_back(m_clip);
}

void DeviceContextCairo::restoreClip() {
    // Nothing saved: the clip stays, rather than reading past the stack.
    if (m_saved.empty())
        return;
    Clip saved = std::move(m_saved.back());
    m_saved.pop_back();
    // An entry saved without a clip is still taken off the stack, but the clip in force stays as
    // it is.
    if (!saved)
        return;
    m_clip = std::move(saved);
    applyClip();
}

} // namespace Vantrel::OSIndependence::XP2
