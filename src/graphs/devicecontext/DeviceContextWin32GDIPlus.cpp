/*
 * Draws the graphs' figures, gradients, text and pictures on a cairo context received as an
 * integer handle. Shapes are laid down as the context's current path and painted by stroke, fill,
 * gdiLine or a gradient made for the one call, which leaves the path empty again. createPath
 * prepares polylines that strokePath can replay many times. Text ends up in DeviceContextText, and
 * value texts may trade their sign for an icon or bitmap obtained through OSMainAccess. The clip
 * is a list of steps replayed from an unclipped context after each change, with saved copies on a
 * stack.
 */
#include "DeviceContextWin32GDIPlus.h"

#include "DashedFigures.h"
#include "DcDrawingPathWin32GDIPlus.h"
#include "DeviceContextText.h"
#include "NimbralOSIcon.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"

#include <cairo.h>
#include <numbers>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace Vantrel::OSIndependence::XP2 {

namespace {

constexpr double kMarkerRadius = 3.0;
// Far beyond any window, so that an excluded rectangle is cut out of everything else.
constexpr double kEverywhere = 1.0e6;

using NimbralOSColors::kWhite;

// Maps a component to cairo's 0 to 1 after wrapping it into a byte's range: 300 becomes 44, about
// 0.17, and -10 becomes 246. Values outside the range wrap round and are not held at the ends.
double Channel(std::int32_t value) {
    return static_cast<double>(((value % 256) + 256) % 256) / 255.0;
}

// Whole pixels, truncated towards zero as the integer drawing calls take them, on the pixel's centre.
double OnPixel(double value) {
    // A one-pixel pen centred on 20.5 fills the row from 20 to 21 exactly; on 20 it would lie
    // across two rows.
    return std::trunc(value) + 0.5;
}

// Cuts towards zero, so 7.9 gives 7 and -0.9 gives 0. The value has to fit an int, as the cast is
// undefined beyond that.
int Whole(double value) {
    return static_cast<int>(std::trunc(value));
}

// Adds an ellipse to the current path by stretching a unit circle over the box. Boxes without
// width or height are turned away first, because a zero scale leaves the context in an error state
// in which it draws nothing more.
void Ellipse(cairo_t* cr, double x, double y, double width, double height) {
    if (width <= 0.0 || height <= 0.0)
        return;
    cairo_save(cr);
    cairo_translate(cr, x + width / 2.0, y + height / 2.0);
    cairo_scale(cr, width / 2.0, height / 2.0);
    // Starts afresh so that no line runs from an earlier point to the start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr);
    // The finished path survives the restore, as it is not part of cairo's saved state. With the
    // old matrix back, a following stroke has an even width all round.
    cairo_restore(cr);
}

} // namespace

// cairo draws on the context alone; the window stays in the signature the callers share.
DeviceContextWin32GDIPlus::DeviceContextWin32GDIPlus(std::uintptr_t /*window*/, std::uintptr_t dc)
    : m_cr(reinterpret_cast<cairo_t*>(dc)) {}

// cairo wants opacity, so the transparency is turned over: 0 is drawn solid and 255 not at all.
void DeviceContextWin32GDIPlus::source(Colour colour) {
    cairo_set_source_rgba(m_cr, Channel(colour.m_red), Channel(colour.m_green), Channel(colour.m_blue),
                          1.0 - Channel(colour.m_transparency));
}

// Paints the outline of the current path and uses it up. Any style other than kStyleDashed is
// solid; dashes are three pen widths long with gaps of one.
void DeviceContextWin32GDIPlus::stroke(Colour colour, double width, int style) {
    source(colour);
    cairo_set_line_width(m_cr, width);
    if (style == kStyleDashed) {
        const double pattern[] = {3.0 * width, 1.0 * width};
        cairo_set_dash(m_cr, pattern, 2, 0.0);
    }
    cairo_stroke(m_cr);
    // The pattern belongs to the context and outlives the stroke, so it is cleared for the next
    // caller.
    cairo_set_dash(m_cr, nullptr, 0, 0.0);
}

// Paints the inside of the current path and uses it up. The even-odd rule leaves doubly enclosed
// areas empty and stays set on the context, which is why strokePath and applyClip handle the rule
// themselves.
void DeviceContextWin32GDIPlus::fill(Colour colour) {
    source(colour);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_cr);
}

// A 1-pixel line of whole pixels, aliased on the pixel centres, its last pixel left out; opaque.
void DeviceContextWin32GDIPlus::gdiLine(Point from, Point to, Colour colour) {
    cairo_move_to(m_cr, OnPixel(from.m_x), OnPixel(from.m_y));
    cairo_line_to(m_cr, OnPixel(to.m_x), OnPixel(to.m_y));
    // The mode is remembered because the remaining shapes are drawn with the context's own
    // smoothing.
    const cairo_antialias_t before = cairo_get_antialias(m_cr);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    // Set without alpha, so the colour's transparency plays no part in these lines.
    cairo_set_source_rgb(m_cr, Channel(colour.m_red), Channel(colour.m_green), Channel(colour.m_blue));
    cairo_set_line_width(m_cr, 1.0);
    // A butt cap ends the line at the centre of its end pixel: from x = 10 to x = 20 the line runs
    // from 10.5 to 20.5 and inks pixels 10 to 19.
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(m_cr);
    cairo_set_antialias(m_cr, before);
}

// ---- paths, points, lines and outlines

std::unique_ptr<DcDrawingPath> DeviceContextWin32GDIPlus::createPath(const std::vector<Point>& points) {
    // The path is built on this context, so call it between shapes and not with one half laid
    // down. Its cheap form follows the line join in force now and does not notice a later change.
    return std::make_unique<DcDrawingPathWin32GDIPlus>(m_cr, points);
}

void DeviceContextWin32GDIPlus::strokePath(const DcDrawingPath& path, Colour colour) {
    // A path made by another kind of device gives null here and draws nothing, as does one built
    // from fewer than two points.
    const auto* const ours = dynamic_cast<const DcDrawingPathWin32GDIPlus*>(&path);
    if (!ours || !ours->path())
        return;
    // Points left over on the context would otherwise be stroked along with the appended path.
    cairo_new_path(m_cr);
    // Without boxes there is no cheap form, so the full polyline is stroked.
    if (!ours->steepBoxes()) {
        cairo_append_path(m_cr, ours->path());
        stroke(colour, 1.0, 0);
        return;
    }
    // The shallow part is missing when every segment was steep; then the boxes alone make up the
    // line.
    if (ours->shallowPart()) {
        cairo_append_path(m_cr, ours->shallowPart());
        stroke(colour, 1.0, 0);
    }
    // The boxes overlap where the segments meet: filled by winding, so that no overlap is left out.
    cairo_append_path(m_cr, ours->steepBoxes());
    // fill is avoided here because it would switch to the even-odd rule. The rule found on the
    // context is put back afterwards.
    const cairo_fill_rule_t before = cairo_get_fill_rule(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    source(colour);
    cairo_fill(m_cr);
    cairo_set_fill_rule(m_cr, before);
}

void DeviceContextWin32GDIPlus::fillPolygon(const std::vector<Point>& points, Colour colour) {
    // The first point is read right after this, which an empty list does not have.
    if (points.empty())
        return;
    cairo_move_to(m_cr, points.front().m_x, points.front().m_y);
    // The loop visits the first point again; that line has no length and adds no area.
    for (const Point& point : points)
        cairo_line_to(m_cr, point.m_x, point.m_y);
    cairo_close_path(m_cr);
    fill(colour);
}

void DeviceContextWin32GDIPlus::drawDot(Point point, Colour colour) {
    // The dot hangs down and to the right from the point, filling the one-pixel box that starts
    // there.
    Ellipse(m_cr, point.m_x, point.m_y, 1.0, 1.0);
    fill(colour);
}

// The marker is centred on the point, three pixels to each side, so the box starts at the point
// less the radius.
void DeviceContextWin32GDIPlus::drawMarker(Point point, Colour colour) {
    Ellipse(m_cr, point.m_x - kMarkerRadius, point.m_y - kMarkerRadius, 2 * kMarkerRadius, 2 * kMarkerRadius);
    fill(colour);
}

void DeviceContextWin32GDIPlus::drawLine(Point from, Point to, Colour colour, int width) {
    cairo_move_to(m_cr, from.m_x, from.m_y);
    cairo_line_to(m_cr, to.m_x, to.m_y);
    stroke(colour, width, 0);
}

void DeviceContextWin32GDIPlus::drawDashedLine(Point from, Point to, Colour colour) {
    cairo_move_to(m_cr, from.m_x, from.m_y);
    cairo_line_to(m_cr, to.m_x, to.m_y);
    stroke(colour, 1.0, kStyleDashed);
}

void DeviceContextWin32GDIPlus::drawDashedLineGdi(Point from, Point to, int phase, Colour colour) {
    // Each dash is a line of its own and so leaves out its own last pixel. A line without length
    // yields no dashes and draws nothing.
    for (const LinePiece& dash : LineDashes(from, to, phase))
        gdiLine(dash.m_from, dash.m_to, colour);
}

// The pen runs along the middle of the edges, so half of its width falls outside the rectangle.
void DeviceContextWin32GDIPlus::drawRectangle(Rect rect, Colour colour, int width) {
    cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    stroke(colour, width, 0);
}

// Lays down the outline only; the caller strokes or fills it. A diameter of zero or less gives
// square corners, and the arcs meet cleanly only while the diameter does not exceed the width or
// the height.
void DeviceContextWin32GDIPlus::roundRectPath(Rect rect, int cornerDiameter) {
    if (cornerDiameter <= 0) {
        cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
        return;
    }
    // Quarter arcs of a d by d square in each corner, clockwise on the screen from the top left.
    const double d = cornerDiameter;
    const double r = d / 2.0;
    // The left edge of the right-hand corner squares: with x = 10, a width of 100 and d = 8 it is
    // 102, so their arcs end at 110.
    const double right = rect.m_x + rect.m_width - d;
    const double bottom = rect.m_y + rect.m_height - d;
    const struct {
        double x, y, fromDegrees;
    } corners[] = {
        {rect.m_x, rect.m_y, 180}, {right, rect.m_y, 270}, {right, bottom, 0}, {rect.m_x, bottom, 90}};
    cairo_new_sub_path(m_cr);
    // The sides need no lines of their own, since cairo_arc first draws one from the current point
    // to where the arc starts.
    for (const auto& corner : corners)
        cairo_arc(m_cr, corner.x + r, corner.y + r, r, corner.fromDegrees * std::numbers::pi / 180.0,
                  (corner.fromDegrees + 90.0) * std::numbers::pi / 180.0);
    // Adds the left side, from the end of the bottom left arc back up to the first one.
    cairo_close_path(m_cr);
}

void DeviceContextWin32GDIPlus::drawRoundedRectangle(Rect rect, int cornerDiameter, Colour colour) {
    roundRectPath(rect, cornerDiameter);
    stroke(colour, 1.0, 0);
}

// ---- circles and arcs

void DeviceContextWin32GDIPlus::drawDashedCircle(Point centre, double radius, int phaseDegrees, Colour colour,
                                                 int style) {
    // The phase only turns the ring of dashes. Each dash is stroked separately through drawArc, so
    // its checks and the pen style apply to each of them.
    for (const ArcPiece& dash : CircleDashes(phaseDegrees))
        drawArc(centre, radius, dash.m_start, dash.m_end, colour, style);
}

void DeviceContextWin32GDIPlus::drawCircle(Point centre, double radius, Colour colour, int style) {
    // Circles above the limit are dropped whole, not cut down to it. A radius of zero or less lays
    // down no path, so the stroke has nothing to paint.
    if (radius > kLargestRadius)
        return;
    Ellipse(m_cr, centre.m_x - radius, centre.m_y - radius, 2 * radius, 2 * radius);
    stroke(colour, 1.0, style);
}

void DeviceContextWin32GDIPlus::drawDashedArc(Point centre, double radius, double start, double end,
                                              int phase, int n, Colour colour, int style) {
    for (const ArcPiece& dash : ArcDashes(start, end, phase, n))
        drawArc(centre, radius, dash.m_start, dash.m_end, colour, style);
}

void DeviceContextWin32GDIPlus::drawArc(Point centre, double radius, double start, double end, Colour colour,
                                        int style) {
    if (radius <= 0.0)
        return;
    // The angles come in counter-clockwise with y up, in radians; they leave as clockwise degrees
    // for the y-down screen and are turned back into radians for cairo.
    const ScreenArc arc = ScreenArcOf(start, end);
    const double from = arc.m_startDegrees * std::numbers::pi / 180.0;
    const double to = (arc.m_startDegrees + arc.m_sweepDegrees) * std::numbers::pi / 180.0;
    cairo_new_sub_path(m_cr);
    // cairo_arc moves towards growing angles and adds full turns to an end that lies below the
    // start, so a clockwise sweep must come in as start plus sweep.
    cairo_arc(m_cr, centre.m_x, centre.m_y, radius, from, to);
    stroke(colour, 1.0, style);
}

// ---- fills

void DeviceContextWin32GDIPlus::drawFilledPentagon(const std::array<Point, 5>& points, Colour outline,
                                                   Colour fillColour) {
    const std::vector<Point> corners(points.begin(), points.end());
    fillPolygon(corners, fillColour);
    // The corners are traced again because the fill used up the first path. The outline comes
    // second so that its inner half is not covered by the fill.
    cairo_move_to(m_cr, corners.front().m_x, corners.front().m_y);
    for (const Point& point : corners)
        cairo_line_to(m_cr, point.m_x, point.m_y);
    cairo_close_path(m_cr);
    stroke(outline, 1.0, 0);
}

void DeviceContextWin32GDIPlus::fillTriangle(Point a, Point b, Point c, Colour colour) {
    fillPolygon({a, b, c}, colour);
}

void DeviceContextWin32GDIPlus::fillCircle(Point centre, double radius, Colour colour) {
    Ellipse(m_cr, centre.m_x - radius, centre.m_y - radius, 2 * radius, 2 * radius);
    fill(colour);
}

void DeviceContextWin32GDIPlus::fillRectangle(Rect rect, Colour colour) {
    cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    fill(colour);
}

void DeviceContextWin32GDIPlus::fillRoundedRectangle(Rect rect, int cornerDiameter, Colour colour) {
    roundRectPath(rect, cornerDiameter);
    fill(colour);
}

// The colour runs from the centre out to each side over the triangle between them, as far as the focus
// rectangle (the rectangle scaled by the focus about its centre) in the centre colour.
void DeviceContextWin32GDIPlus::fillRectangleGradient(Rect rect, Colour surround, Colour centre,
                                                      double focus) {
    // A rectangle without width or height has no area to shade.
    if (rect.m_width == 0.0 || rect.m_height == 0.0)
        return;
    const double cx = rect.m_x + rect.m_width / 2.0;
    const double cy = rect.m_y + rect.m_height / 2.0;
    // At 0 the inner rectangle shrinks to the centre point; at 1 it covers the whole rectangle and
    // no shading is left.
    const double f = std::clamp(focus, 0.0, 1.0);
    const Point outer[] = {{rect.m_x, rect.m_y},
                           {rect.m_x + rect.m_width, rect.m_y},
                           {rect.m_x + rect.m_width, rect.m_y + rect.m_height},
                           {rect.m_x, rect.m_y + rect.m_height}};
    Point inner[4];
    // The inner corners keep the order of the outer ones, so equal indexes lie on one line from
    // the centre. With a focus of 0.5, a 100 by 40 rectangle has an inner one of 50 by 20.
    for (int i = 0; i < 4; ++i)
        inner[i] = {cx + (outer[i].m_x - cx) * f, cy + (outer[i].m_y - cy) * f};
    cairo_pattern_t* const mesh = cairo_pattern_create_mesh();
    const auto corner = [&](int index, Colour colour) {
        cairo_mesh_pattern_set_corner_color_rgba(mesh, index, Channel(colour.m_red), Channel(colour.m_green),
                                                 Channel(colour.m_blue),
                                                 1.0 - Channel(colour.m_transparency));
    };
    // One patch for each side, bounded by the outer edge and the matching inner edge. With a focus
    // of 0 both inner corners coincide and the patch becomes a triangle.
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        // Points and colours must be given between begin and end; cairo puts the pattern into an
        // error state otherwise.
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, outer[side].m_x, outer[side].m_y);
        cairo_mesh_pattern_line_to(mesh, outer[next].m_x, outer[next].m_y);
        cairo_mesh_pattern_line_to(mesh, inner[next].m_x, inner[next].m_y);
        cairo_mesh_pattern_line_to(mesh, inner[side].m_x, inner[side].m_y);
        // Corners are numbered in the order the points were given: 0 and 1 are the outer ones, 2
        // and 3 the inner ones.
        corner(0, surround);
        corner(1, surround);
        corner(2, centre);
        corner(3, centre);
        cairo_mesh_pattern_end_patch(mesh);
    }
    cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    cairo_set_source(m_cr, mesh);
    cairo_fill(m_cr);
    // Gives up this method's reference; the context holds its own for as long as the mesh is its
    // source.
    cairo_pattern_destroy(mesh);
    // The patches form a ring and leave the inner rectangle bare, so it is filled separately in
    // the centre colour.
    if (f > 0.0) {
        cairo_rectangle(m_cr, inner[0].m_x, inner[0].m_y, inner[2].m_x - inner[0].m_x,
                        inner[2].m_y - inner[0].m_y);
        source(centre);
        cairo_fill(m_cr);
    }
}

void DeviceContextWin32GDIPlus::fillCircleRadialGradient(Point centre, double radius, Colour centreColour,
                                                         Colour surround, double focus) {
    // A circle without a radius has nothing to fill, and returning here avoids making a pattern at
    // all.
    if (radius <= 0.0)
        return;
    cairo_pattern_t* const radial =
        cairo_pattern_create_radial(centre.m_x, centre.m_y, 0.0, centre.m_x, centre.m_y, radius);
    const auto stop = [&](double offset, Colour colour) {
        // The stops carry no alpha, so both colours are drawn opaque whatever their transparency.
        cairo_pattern_add_color_stop_rgb(radial, offset, Channel(colour.m_red), Channel(colour.m_green),
                                         Channel(colour.m_blue));
    };
    stop(0.0, centreColour);
    // The centre colour is held up to this fraction of the radius and then runs to the surround:
    // with a focus of 0.4 and a radius of 50, the inner 20 pixels are even.
    stop(std::clamp(focus, 0.0, 1.0), centreColour);
    stop(1.0, surround);
    Ellipse(m_cr, centre.m_x - radius, centre.m_y - radius, 2 * radius, 2 * radius);
    cairo_set_source(m_cr, radial);
    cairo_fill(m_cr);
    cairo_pattern_destroy(radial);
}

void DeviceContextWin32GDIPlus::fillRectangleLinearGradient(Rect rect, int horizontal, int vertical,
                                                            Colour first, Colour second) {
    const double right = rect.m_x + rect.m_width;
    const double bottom = rect.m_y + rect.m_height;
    // Only the pairs 1, 0 and 0, 1 give a straight direction. All others, such as 1, 1 or 0, 0,
    // run from the top left corner to the bottom right.
    const bool across = horizontal == 1 && vertical == 0;
    const bool down = horizontal == 0 && vertical == 1;
    // The start is the top left corner. The end keeps the top for an across gradient, the left
    // edge for a down gradient, and moves along both axes for a diagonal one.
    cairo_pattern_t* const linear =
        cairo_pattern_create_linear(rect.m_x, rect.m_y, down ? rect.m_x : right, across ? rect.m_y : bottom);
    for (const auto& [offset, colour] : {std::pair{0.0, first}, std::pair{1.0, second}})
        cairo_pattern_add_color_stop_rgba(linear, offset, Channel(colour.m_red), Channel(colour.m_green),
                                          Channel(colour.m_blue), 1.0 - Channel(colour.m_transparency));
    cairo_rectangle(m_cr, rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    cairo_set_source(m_cr, linear);
    cairo_fill(m_cr);
    cairo_pattern_destroy(linear);
    // The white edge closes the gradient towards its far side.
    if (!across && !down)
        return;
    // Across, this is the right edge from top to bottom; down, it is the bottom edge from left to
    // right. A diagonal gradient has already returned without one.
    cairo_move_to(m_cr, across ? right : rect.m_x, across ? rect.m_y : bottom);
    cairo_line_to(m_cr, right, bottom);
    stroke(kWhite, 1.0, 0);
}

// ---- shaded bars

void DeviceContextWin32GDIPlus::shadedBar(Rect rect, double intensity, int red, int green, int blue,
                                          bool darkenRed, bool darkenGreen, bool darkenBlue) {
    // One line per row, its colour given with transparency 0. ShadedBarRows leaves out rows with a
    // channel below 0, which matters here because Channel would wrap -1 round to full brightness.
    for (const ShadedRow& row :
         ShadedBarRows(rect, intensity, red, green, blue, darkenRed, darkenGreen, darkenBlue))
        gdiLine({static_cast<double>(row.m_left), static_cast<double>(row.m_y)},
                {static_cast<double>(row.m_right), static_cast<double>(row.m_y)},
                {row.m_red, row.m_green, row.m_blue, 0, false});
}

void DeviceContextWin32GDIPlus::drawShadedBar(Rect rect, double intensity, int red, int green, int blue,
                                              bool darkenRed, bool darkenGreen, bool darkenBlue) {
    shadedBar(rect, intensity, red, green, blue, darkenRed, darkenGreen, darkenBlue);
}

// Draws the same bar as drawShadedBar and drawShadedBar3. All three pass their arguments on
// unchanged, so a change in shadedBar reaches each of them.
void DeviceContextWin32GDIPlus::drawShadedBar2(Rect rect, double intensity, int red, int green, int blue,
                                               bool darkenRed, bool darkenGreen, bool darkenBlue) {
    shadedBar(rect, intensity, red, green, blue, darkenRed, darkenGreen, darkenBlue);
}

void DeviceContextWin32GDIPlus::drawShadedBar3(Rect rect, double intensity, int red, int green, int blue,
                                               bool darkenRed, bool darkenGreen, bool darkenBlue) {
    shadedBar(rect, intensity, red, green, blue, darkenRed, darkenGreen, darkenBlue);
}

// ---- text

void DeviceContextWin32GDIPlus::text(Rect rect, const std::wstring& text, Colour colour, bool transparent,
                                     std::uintptr_t font, int alignment, bool wrapped) {
    // The right and bottom edges are cut after adding, so x = 10.6 and a width of 5.6 end at 16,
    // not 15. Opaque text hands down white, transparent text a null pointer.
    DeviceContextText::DrawOn(m_cr, font, text, Whole(rect.m_x), Whole(rect.m_y),
                              Whole(rect.m_x + rect.m_width), Whole(rect.m_y + rect.m_height), colour,
                              alignment, wrapped, transparent ? nullptr : &kWhite);
}

// Measures the whole text in the style's font. The style is used without a check, so one must be
// given, as in the other methods that take a style.
int DeviceContextWin32GDIPlus::textWidth(Style style, std::wstring text) {
    return DeviceContextText::WidthOn(style->fontHandle(), text);
}

int DeviceContextWin32GDIPlus::textWidthCurrentFont(std::wstring text, int count) {
    // Limits the count to the characters there are: 10 on a text of three measures three, and a
    // negative count measures none. The test comes before the cast, which would make a negative
    // count huge.
    const std::size_t shown = count < 0 ? 0 : std::min(static_cast<std::size_t>(count), text.size());
    return DeviceContextText::WidthOn(0, std::wstring_view(text).substr(0, shown));
}

void DeviceContextWin32GDIPlus::drawAlignedText(int alignment, Rect rect, std::wstring value, Colour colour,
                                                bool transparent, Style style) {
    // Only one branch runs, so the text and style are moved from once. An alignment that matches
    // none of the three draws nothing.
    if (alignment == kAlignCentre)
        drawTextCentred(rect, std::move(value), colour, transparent, std::move(style));
    else if (alignment == kAlignRight)
        drawTextRight(rect, std::move(value), colour, transparent, std::move(style));
    else if (alignment == kAlignLeft)
        drawTextLeft(rect, std::move(value), colour, transparent, std::move(style));
}

void DeviceContextWin32GDIPlus::drawTextLeft(Rect rect, std::wstring value, Colour colour, bool transparent,
                                             Style style) {
    text(rect, value, colour, transparent, style->fontHandle(), kAlignLeft, false);
}

// Font 0 stands for the starting font, the same one textWidthCurrentFont measures with.
void DeviceContextWin32GDIPlus::drawTextLeftCurrentFont(Rect rect, std::wstring value, Colour colour,
                                                        bool transparent) {
    text(rect, value, colour, transparent, 0, kAlignLeft, false);
}

void DeviceContextWin32GDIPlus::drawTextCentred(Rect rect, std::wstring value, Colour colour,
                                                bool transparent, Style style) {
    text(rect, value, colour, transparent, style->fontHandle(), kAlignCentre, false);
}

void DeviceContextWin32GDIPlus::drawTextCentredCurrentFont(Rect rect, std::wstring value, Colour colour,
                                                           bool transparent) {
    text(rect, value, colour, transparent, 0, kAlignCentre, false);
}

void DeviceContextWin32GDIPlus::drawTextRight(Rect rect, std::wstring value, Colour colour, bool transparent,
                                              Style style) {
    text(rect, value, colour, transparent, style->fontHandle(), kAlignRight, false);
}

void DeviceContextWin32GDIPlus::drawTextRightCurrentFont(Rect rect, std::wstring value, Colour colour,
                                                         bool transparent) {
    text(rect, value, colour, transparent, 0, kAlignRight, false);
}

void DeviceContextWin32GDIPlus::drawTextWrapped(Rect rect, std::wstring value, Colour colour,
                                                bool transparent, Style style) {
    text(rect, value, colour, transparent, style->fontHandle(), kAlignLeft, true);
}

int DeviceContextWin32GDIPlus::drawTextWrappedMeasured(Rect rect, std::wstring value, Colour colour,
                                                       bool transparent, Style style) {
    // Fetched once so that drawing and measuring use the same font.
    const std::uintptr_t font = style->fontHandle();
    text(rect, value, colour, transparent, font, kAlignLeft, true);
    // The width is the difference of the cut edges, the same one the text was wrapped to. The
    // rectangle's height is not passed, so the result can be greater than it.
    return DeviceContextText::WrappedHeightOn(font, value, Whole(rect.m_x + rect.m_width) - Whole(rect.m_x));
}

// Gives the same result as drawTextLeft: one line, aligned left.
void DeviceContextWin32GDIPlus::drawTextSingleLine(Rect rect, std::wstring value, Colour colour,
                                                   bool transparent, Style style) {
    text(rect, value, colour, transparent, style->fontHandle(), kAlignLeft, false);
}

// The first character in the first style; the rest after it in the second, lowered by the difference of
// the sizes less two. The rest is measured whole, however long.
int DeviceContextWin32GDIPlus::drawTwoStyleText(Rect rect, std::wstring value, Colour colour, Style first,
                                                Style second) {
    if (value.empty())
        return 0;
    const std::uintptr_t firstFont = first->fontHandle();
    const int x = Whole(rect.m_x);
    const int y = Whole(rect.m_y);
    const int right = Whole(rect.m_x + rect.m_width);
    const int bottom = Whole(rect.m_y + rect.m_height);
    const std::wstring_view whole(value);
    // Both the top and the bottom move up by one, so the first character sits a pixel higher in a
    // box of unchanged height.
    DeviceContextText::DrawOn(m_cr, firstFont, whole.substr(0, 1), x, y - 1, right, bottom - 1, colour,
                              kAlignLeft, false);
    const int firstWidth = DeviceContextText::WidthOn(firstFont, whole.substr(0, 1));
    if (value.size() < 2)
        return firstWidth;
    const std::uintptr_t secondFont = second->fontHandle();
    // Sizes 20 and 12 lower the rest by 6 pixels; two equal sizes give -2 and raise it.
    const int drop = first->fontSize() - second->fontSize() - 2;
    const std::wstring_view rest = whole.substr(1);
    // The rest starts one pixel after the first character. Its box keeps the right edge and moves
    // down with the drop.
    DeviceContextText::DrawOn(m_cr, secondFont, rest, x + firstWidth + 1, y + drop, right, bottom + drop,
                              colour, kAlignLeft, false);
    return firstWidth + DeviceContextText::WidthOn(secondFont, rest);
}

// The greatest prepared font up to the style's size whose wrapped text fits the rectangle's height, centred
// in it; prepared font 0 at the top when none fits.
void DeviceContextWin32GDIPlus::drawFittedText(Rect rect, std::wstring value, Colour colour, bool transparent,
                                               Style style) {
    const int x = Whole(rect.m_x);
    const int y = Whole(rect.m_y);
    const int width = Whole(rect.m_x + rect.m_width) - x;
    const int height = Whole(rect.m_y + rect.m_height) - y;
    const int styleSize = style->fontSize();
    int winner = -1;
    int winnerSize = 0;
    int winnerOffset = 0;
    // The prepared fonts may come in any order, since each one is tried and the best so far is
    // remembered.
    for (int index = 0; index < style->fontCount(); ++index) {
        const int size = style->fontSizeAt(index);
        if (size > styleSize)
            continue;
        // Measured four pixels narrower than the text is drawn, which leaves some room in the
        // lines.
        const int used = DeviceContextText::WrappedHeightOn(style->fontHandleAt(index), value, width - 4);
        // Skips fonts whose text is too tall or that are no larger than the best so far, so of two
        // fitting fonts of equal size the first wins.
        if (used > height || (winner >= 0 && size <= winnerSize))
            continue;
        winner = index;
        winnerSize = size;
        // Half of the spare height, less 2 when the text is more than 8 taller than the style's
        // size. With a style size of 12 and a height of 40, a text of 20 gives 10 and one of 24
        // gives 8 - 2 = 6.
        winnerOffset = (height - used) / 2 - (used > styleSize + 8 ? 2 : 0);
    }
    const std::uintptr_t font = style->fontHandleAt(winner >= 0 ? winner : 0);
    const int offset = winner >= 0 ? winnerOffset : 0;
    // Twice the offset comes off the height, so the box stays centred: height 40 and offset 10
    // leave 20. An offset of -2, possible when the text fills the height, starts it 2 higher and
    // makes it 4 taller.
    text(Rect(x, y + offset, width, height - 2 * offset), value, colour, transparent, font, kAlignLeft, true);
}

namespace {

// The side of the square mark in pixels and how far it is moved down from the top of the
// rectangle.
struct SignMarkSize {
    int size;
    int offset;
};

// The mark's size and offset from the style's size in steps of 8: the first row it reaches; a row size
// below 0 is that much less than the stepped size itself.
struct SignMarkRow {
    // The smallest stepped size this row serves. Rows must stand in falling order, because the
    // first one reached is taken.
    int fromSize;
    int size;
    int offset;
};

// No int is smaller, so a last row with this value takes whatever is left and ends the search in
// MarkOf; each table needs one.
constexpr int kAnySize = std::numeric_limits<int>::min();
constexpr int kSteppedSize = 0;
// clang-format off
constexpr SignMarkRow kIconRows[] = {
    {64, 60, 4}, {48, 44, 2}, {32, 28, 0}, {24, 20, 0}, {kAnySize, kSteppedSize, 1},
};
// Differs from the icons' table for large sizes: from 80 on the mark is 16 less than the stepped
// size, so 88 gives 72, moved down by 8.
constexpr SignMarkRow kBitmapRows[] = {
    {80, kSteppedSize - 16, 8}, {64, 60, 8}, {48, 44, 2}, {32, 28, 0}, {24, 20, 0}, {kAnySize, kSteppedSize, 1},
};
// clang-format on

SignMarkSize MarkOf(std::span<const SignMarkRow> rows, int stepped) {
    // The loop has no end test of its own and relies on the kAnySize row. An icon at 40 passes 64
    // and 48 and stops at 32, giving size 28 and offset 0.
    auto row = rows.begin();
    while (stepped < row->fromSize)
        ++row;
    // Sizes of zero or less are added to the stepped size, others stand as they are: 16 falls to
    // the last row and gives 16 + 0.
    return {row->size <= kSteppedSize ? stepped + row->size : row->size, row->offset};
}

} // namespace

DeviceContextWin32GDIPlus::ShownValue
DeviceContextWin32GDIPlus::ShownValueText(std::wstring value, int quantityKind, bool showSign, bool bitmap) {
    // These texts keep their sign as a character and get no mark; 0 stands for none.
    if (value.empty() || quantityKind == kQuantityWithoutSign)
        return {std::move(value), 0};
    const bool signed_ = value[0] == L'-' || value[0] == L'+';
    if (!showSign) {
        // With signs hidden only a minus is taken off: "-5" becomes "5", while "+5" stays as it
        // is.
        if (value[0] == L'-')
            value.erase(0, 1);
        return {std::move(value), 0};
    }
    if (signed_)
        value.erase(0, 1);
    // The mark depends on whether a sign was there, not on which: "-5" and "+5" share one mark and
    // "5" gets the plain one.
    const int mark = bitmap ? (signed_ ? kSignBitmap : kPlainBitmap) : (signed_ ? kSignIcon : kPlainIcon);
    return {std::move(value), mark};
}

void DeviceContextWin32GDIPlus::valueText(Rect rect, int alignment, std::wstring value, Colour colour,
                                          bool transparent, const Style& style, int quantityKind,
                                          bool showSign, SignMark kind) {
    if (value.empty())
        return;
    // The sign is taken off before measuring, so the widths below are those of the text really
    // drawn.
    ShownValue shown = ShownValueText(std::move(value), quantityKind, showSign, kind == SignMark::Bitmap);
    if (quantityKind == kQuantityWithoutSign)
        return drawAlignedText(alignment, rect, std::move(shown.text), colour, transparent, style);
    const std::uintptr_t font = style->fontHandle();
    if (!shown.mark)
        return text(rect, shown.text, colour, transparent, font, alignment, false);
    // Integer division steps the size down to a multiple of 8: 30 gives 24, and anything below 8
    // gives 0.
    const int stepped = style->fontSize() / 8 * 8;
    SignMarkSize mark = MarkOf(kind == SignMark::Icon ? std::span<const SignMarkRow>(kIconRows)
                                                      : std::span<const SignMarkRow>(kBitmapRows),
                               stepped);
    // A mark lower than the rectangle is centred on top of its table offset: size 20 in a height
    // of 40 adds 10. A taller one keeps the table offset alone.
    if (mark.size < rect.m_height)
        mark.offset += static_cast<int>(rect.m_height - mark.size) / 2;
    const int textWidth = DeviceContextText::WidthOn(font, shown.text);
    const int x = Whole(rect.m_x);
    // In a rectangle at x = 0 with width 100, a text of 40 and a mark of 20, the centred mark
    // starts at 16, and the right-aligned one at 39, ending a pixel before the text at 60. On the
    // left it starts at the edge.
    const int markX = alignment == kAlignCentre
                          ? x - 4 + static_cast<int>((rect.m_width - textWidth - mark.size) * 0.5)
                      : alignment == kAlignRight ? Whole(rect.m_x + rect.m_width - textWidth - mark.size - 1)
                                                 : x;
    const int markY = Whole(rect.m_y) + mark.offset;
    // The counted pointer is held until the mark is drawn. Without a current instance, or with a
    // mark of size 0 from a style size below 8, the picture is skipped.
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (osMain && mark.size > 0) {
        if (kind == SignMark::Icon) {
            // The icon's own height is passed as the box height, so drawIcon adds no centring to
            // markY.
            const SmartCountedPtr<NimbralOSIcon> icon = osMain->newIcon(shown.mark, mark.size, mark.size);
            if (icon && icon->handle())
                drawIcon(icon, markX, markY, 0, icon->height());
        } else {
            const SmartCountedPtr<NimbralOSImage> image =
                osMain->newImageFromResource(shown.mark, mark.size, mark.size);
            if (image)
                drawBitmap(image, markX, markY, mark.size, mark.size);
        }
    }
    // The text leaves the mark's room even when it could not be drawn.
    const double left = alignment == kAlignLeft ? rect.m_x + mark.size : rect.m_x;
    // For left alignment the mark's width comes off the rectangle too, so the right edge stays: x
    // = 10, width 100 and a mark of 20 give x = 30 and width 80.
    text(Rect(left, rect.m_y, rect.m_x + rect.m_width - left, rect.m_height), shown.text, colour, transparent,
         font, alignment, false);
}

void DeviceContextWin32GDIPlus::drawValueText(Rect rect, int alignment, std::wstring value, Colour colour,
                                              bool transparent, Style style, int quantityKind,
                                              bool showSign) {
    valueText(rect, alignment, std::move(value), colour, transparent, style, quantityKind, showSign,
              SignMark::Icon);
}

// Differs from drawValueText only in the kind of mark, which selects the size table, the mark's
// number and the way it is drawn.
void DeviceContextWin32GDIPlus::drawValueTextWithBitmap(Rect rect, int alignment, std::wstring value,
                                                        Colour colour, bool transparent, Style style,
                                                        int quantityKind, bool showSign) {
    valueText(rect, alignment, std::move(value), colour, transparent, style, quantityKind, showSign,
              SignMark::Bitmap);
}

// ---- pictures

void DeviceContextWin32GDIPlus::drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int,
                                         int boxHeight) {
    if (!icon)
        return;
    // The handle is taken as a cairo surface that belongs to the icon, so it is not destroyed
    // here.
    auto* const picture = reinterpret_cast<cairo_surface_t*>(icon->handle());
    if (!picture)
        return;
    // Centres the icon in the box with whole-number halving: a height of 16 in 24 moves it down 4,
    // and a height of 24 in 16 starts it 4 above y.
    const double top = y + (boxHeight - icon->height()) / 2;
    cairo_save(m_cr);
    // Saving does not set the current path aside, so leftovers are cleared or they would be filled
    // with the picture.
    cairo_new_path(m_cr);
    // The picture's origin is set to the same point as the rectangle; otherwise a shifted part of
    // it would show.
    cairo_set_source_surface(m_cr, picture, x, top);
    cairo_rectangle(m_cr, x, top, cairo_image_surface_get_width(picture),
                    cairo_image_surface_get_height(picture));
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void DeviceContextWin32GDIPlus::drawBitmap(const SmartCountedPtr<NimbralOSImage>& image, int x, int y,
                                           int width, int height) {
    if (!image)
        return;
    auto* const bitmap = reinterpret_cast<cairo_surface_t*>(image->handle());
    // Without a surface or an area to cover there is nothing to copy.
    if (!bitmap || width <= 0 || height <= 0)
        return;
    // Only what the bitmap covers of the area is copied, as it is.
    const int shownWidth = std::min(width, cairo_image_surface_get_width(bitmap));
    // The smaller of the two sizes is used and nothing is scaled: a 16 by 16 bitmap in a 20 by 20
    // area covers 16 by 16 and leaves the rest untouched.
    const int shownHeight = std::min(height, cairo_image_surface_get_height(bitmap));
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    // Replaces the pixels together with their alpha instead of blending, so transparent parts of
    // the bitmap overwrite what was there.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(m_cr, bitmap, x, y);
    cairo_rectangle(m_cr, x, y, shownWidth, shownHeight);
    cairo_fill(m_cr);
    // Also brings back the former operator; under the copying one, later translucent shapes would
    // no longer blend.
    cairo_restore(m_cr);
}

// ---- clipping

void DeviceContextWin32GDIPlus::narrowClip(ClipKind kind, Rect rect) {
    if (!m_clip)
        m_clip.emplace();
    // Steps are kept in the order they came, and each one narrows what the earlier ones left.
    m_clip->push_back({kind, rect});
    applyClip();
}

// Builds the clip anew from the list, because cairo offers no way to take back a single step.
// Resetting first also removes a clip that the caller had set on the context.
void DeviceContextWin32GDIPlus::applyClip() {
    cairo_reset_clip(m_cr);
    if (!m_clip)
        return;
    const cairo_fill_rule_t rule = cairo_get_fill_rule(m_cr);
    // A path still on the context would become part of the first step's shape.
    cairo_new_path(m_cr);
    for (const ClipStep& step : *m_clip) {
        // The integer clip calls take whole pixels.
        const double x = std::trunc(step.m_rect.m_x);
        const double y = std::trunc(step.m_rect.m_y);
        // The far edge is cut after adding, as for text, so position and size are not rounded
        // separately.
        const double right = std::trunc(step.m_rect.m_x + step.m_rect.m_width);
        const double bottom = std::trunc(step.m_rect.m_y + step.m_rect.m_height);
        switch (step.m_kind) {
        case ClipKind::Intersect:
            cairo_rectangle(m_cr, x, y, right - x, bottom - y);
            break;
        case ClipKind::Exclude:
            // The large rectangle with the small one inside it makes a frame: under the even-odd
            // rule the hole is shut out and the rest stays open.
            cairo_rectangle(m_cr, -kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere);
            cairo_rectangle(m_cr, x, y, right - x, bottom - y);
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            break;
        case ClipKind::Ellipse:
            // A box without width or height adds no path, and the clip that follows then lets
            // nothing through.
            Ellipse(m_cr, x, y, right - x, bottom - y);
            break;
        }
        // Intersects the shape with the clip so far and empties the path for the next step.
        cairo_clip(m_cr);
        cairo_set_fill_rule(m_cr, rule);
    }
}

void DeviceContextWin32GDIPlus::intersectClipRectangle(Rect rect) {
    narrowClip(ClipKind::Intersect, rect);
}

void DeviceContextWin32GDIPlus::excludeClipRectangle(Rect rect) {
    narrowClip(ClipKind::Exclude, rect);
}

void DeviceContextWin32GDIPlus::intersectClipEllipse(Rect rect) {
    narrowClip(ClipKind::Ellipse, rect);
}

// With no list left, applyClip stops after the reset and the context is unclipped. Saved entries
// are not touched.
void DeviceContextWin32GDIPlus::resetClip() {
    m_clip.reset();
    applyClip();
}

// The entry is a full copy, so later narrowing does not change it; an absent clip is saved as
// well, to keep saves and restores paired.
void DeviceContextWin32GDIPlus::saveClip() {
    m_saved.push_back(m_clip);
}

void DeviceContextWin32GDIPlus::restoreClip() {
    // Nothing saved: the clip stays, rather than reading past the stack.
    if (m_saved.empty())
        return;
    Clip saved = std::move(m_saved.back());
    m_saved.pop_back();
    // An entry without a clip is used up all the same, but the clip in force stays.
    if (!saved)
        return;
    m_clip = std::move(saved);
    applyClip();
}

} // namespace Vantrel::OSIndependence::XP2
