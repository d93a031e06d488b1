/*
 * Draws shapes, text and pictures given in world coordinates by converting them through m_mapping
 * and passing the pixel result to m_device. Points go through pixel, upright rectangles through
 * pixelRect and quads through pixelBox, while radii use pixelLength. Pen widths, corner diameters,
 * the plus marker's size and picture sizes skip the conversion, so they do not follow the zoom.
 * Two methods differ: textWidth brings a device width back to world units, and drawPolyline takes
 * a path that makePath has already converted.
 */
#include "DrawingContext.h"

#include "NimbralOSTextStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Vantrel::GraphicalObjects {

namespace {

using Point = Vantrel::Geometry::Point2;

// The four edges in drawing order: left upwards, top rightwards, bottom leftwards, right downwards.
struct Edge {
    Point from, to;
};

// A box at (10, 20) sized 30 by 40 gives a left edge from (10, 60) to (10, 20) and a right edge
// from (40, 20) to (40, 60). The direction counts for patterned lines, whose phase is applied from
// each edge's first point.
std::array<Edge, 4> EdgesOf(const DrawingContext::Rect& box) {
    const double left = box.m_x;
    const double top = box.m_y;
    const double right = box.m_x + box.m_width;
    const double bottom = box.m_y + box.m_height;
    return {{{{left, bottom}, {left, top}},
             {{left, top}, {right, top}},
             {{right, bottom}, {left, bottom}},
             {{right, top}, {right, bottom}}}};
}

} // namespace

Point DrawingContext::pixel(const Vector3D& world) const {
    return m_mapping->pointToScreen(world);
}

DrawingContext::Rect DrawingContext::pixelRect(const Rect& world) const {
    return m_mapping->rectangleToScreen(world);
}

// Gives the upright box around the mapped quad, so for a tilted quad it covers more than the quad
// itself.
DrawingContext::Rect DrawingContext::pixelBox(const Rectangle3& quad) const {
    return m_mapping->quadToScreen(quad).boundingRect();
}

// Takes degrees and returns radians. Unequal scales turn a direction on the screen: with scaleX 2
// and scaleY 1, 45 degrees becomes the equivalent of about 26.6.
double DrawingContext::pixelAngle(double worldAngle) const {
    const double radians = worldAngle * std::numbers::pi / 180.0;
    const double screen =
        std::atan2(m_mapping->scaleY() * std::sin(radians), m_mapping->scaleX() * std::cos(radians));
    // Whole turns are kept, so a sweep of more than half a turn stays one.
    const double turns = std::round((radians - screen) / (2.0 * std::numbers::pi));
    // atan2 stays within -pi to pi. With equal positive scales 270 degrees comes out of it as -90,
    // and the rounded difference of one turn lifts it back to 270, so an arc's start and end keep
    // their order.
    return screen + turns * 2.0 * std::numbers::pi;
}

// The plain font for the device's wrapped text, which has no style of its own.
DrawingContext::Style DrawingContext::CurrentFontStyle() {
    // Built at the first call and reused by later ones.
    static const Style plain(new NimbralOSTextStyle(L"", 0, 0));
    return plain;
}

// ---- paths and points

std::unique_ptr<DrawingPath> DrawingContext::makePath(const std::vector<Vector3D>& points) {
    // The points are converted now, so the path holds pixels and must be made again after the
    // mapping changes.
    auto path = std::make_unique<DrawingPath>();
    for (const Vector3D& point : points)
        path->append(pixel(point));
    return path;
}

void DrawingContext::drawPolyline(const DrawingPath& path, NimbralOSColor colour) {
    const std::vector<Point>& points = path.points();
    // Starting at 1 pairs each point with the one before it. An empty or one-point path draws
    // nothing, and the last point is not joined to the first.
    for (std::size_t i = 1; i < points.size(); ++i)
        m_device->drawLine(points[i - 1], points[i], colour, 1);
}

void DrawingContext::drawDot(const Vector3D& point, NimbralOSColor colour) {
    m_device->drawDot(pixel(point), colour);
}

void DrawingContext::drawMarker(const Vector3D& point, NimbralOSColor colour) {
    m_device->drawMarker(pixel(point), colour);
}

// halfSize is in pixels and is not scaled. The extra 1.0 at the right and lower ends serves lines
// that leave out their end pixel: centre 50 and halfSize 3 run from 47 to 54.
void DrawingContext::drawPlusMarker(const Vector3D& point, double halfSize, NimbralOSColor colour) {
    const Point centre = pixel(point);
    m_device->drawLine({centre.m_x - halfSize, centre.m_y}, {centre.m_x + halfSize + 1.0, centre.m_y}, colour,
                       1);
    m_device->drawLine({centre.m_x, centre.m_y - halfSize}, {centre.m_x, centre.m_y + halfSize + 1.0}, colour,
                       1);
}

// ---- lines, circles and arcs

void DrawingContext::drawPatternLine(const Vector3D& from, const Vector3D& to, int phase,
                                     NimbralOSColor colour) {
    m_device->drawDashedLineGdi(pixel(from), pixel(to), phase, colour);
}

void DrawingContext::drawLine(const Vector3D& from, const Vector3D& to, NimbralOSColor colour, int penWidth) {
    m_device->drawLine(pixel(from), pixel(to), colour, penWidth);
}

void DrawingContext::drawDashedLine(const Vector3D& from, const Vector3D& to, NimbralOSColor colour) {
    m_device->drawDashedLine(pixel(from), pixel(to), colour);
}

void DrawingContext::drawDashedCircle(const Vector3D& centre, double radius, int phase, NimbralOSColor colour,
                                      int flag) {
    m_device->drawDashedCircle(pixel(centre), pixelLength(radius), phase, colour, flag);
}

// One pixel length serves as the radius in both directions, so the circle stays round even where
// the two scales differ.
void DrawingContext::drawCircle(const Vector3D& centre, double radius, NimbralOSColor colour, int dashed) {
    m_device->drawCircle(pixel(centre), pixelLength(radius), colour, dashed);
}

void DrawingContext::drawCircle2D(double x, double y, double radius, NimbralOSColor colour, int dashed) {
    const Point centre = m_mapping->planarPointToScreen(x, y);
    m_device->drawCircle(centre, pixelLength(radius), colour, dashed);
}

// The unnamed argument is ignored and the dash length is kDashSegment. phase is passed on as
// given, while the two end angles are converted.
void DrawingContext::drawDashedArc(const Vector3D& centre, double radius, double start, double end, int,
                                   int phase, NimbralOSColor colour, int flag) {
    m_device->drawDashedArc(pixel(centre), pixelLength(radius), pixelAngle(start), pixelAngle(end), phase,
                            kDashSegment, colour, flag);
}

void DrawingContext::drawArc(const Vector3D& centre, double radius, double start, double end,
                             NimbralOSColor colour, int dashed) {
    m_device->drawArc(pixel(centre), pixelLength(radius), pixelAngle(start), pixelAngle(end), colour, dashed);
}

void DrawingContext::fillRadialGradient(const Vector3D& centre, double radius, NimbralOSColor centreColour,
                                        NimbralOSColor surroundColour, double focusScale) {
    m_device->fillCircleRadialGradient(pixel(centre), pixelLength(radius), centreColour, surroundColour,
                                       focusScale);
}

void DrawingContext::fillGradientBox(const Rectangle3& quad, NimbralOSColor top, NimbralOSColor bottom,
                                     NimbralOSColor outline) {
    const Rect box = pixelBox(quad);
    m_device->fillRectangleLinearGradient(box, 0, 1, top, bottom);
    // The outline comes after the fill so that the fill does not cover it.
    m_device->drawRectangle(box, outline, 1);
}

// Works out the wing ends in world coordinates with the scales allowed for, so that the head keeps
// its shape on the screen, then leaves the conversion to pixels to fillTriangle or drawLine.
void DrawingContext::drawArrowHead(const Vector3D& tip, const Vector3D& direction, double length, bool filled,
                                   NimbralOSColor colour) {
    const double scaleX = m_mapping->scaleX();
    const double scaleY = m_mapping->scaleY();
    // Both scales are divisors below, so a mapping with either of them near zero draws no head.
    if (std::fabs(scaleX) <= Vector3D::kZeroTolerance || std::fabs(scaleY) <= Vector3D::kZeroTolerance)
        return;
    // Stretching x by scaleX / scaleY gives the direction as it looks on the screen, where the
    // wing angle has to hold.
    Vector3D shaft(direction.x() * scaleX / scaleY, direction.y(), direction.z());
    if (!shaft.normalize())
        return;
    // reach is in pixels, and wingEnd divides by each axis's scale to return to world units. With
    // scales 2 and 1 and length 10, a wing direction of (0.6, 0.8) gives the world offset (3, 8),
    // which is (6, 8) on the screen and so 10 pixels long.
    const double reach = length * std::min(scaleX, scaleY);
    const auto wingEnd = [&](double angle) {
        // A copy is turned because the second wing needs shaft unrotated.
        Vector3D wing = shaft;
        wing.rotateAboutAxis(2, angle);
        return tip + Vector3D(reach * wing.x() / scaleX, reach * wing.y() / scaleY, 0.0);
    };
    const Vector3D first = wingEnd(kArrowWingAngle);
    const Vector3D second = wingEnd(-kArrowWingAngle);
    if (filled) {
        fillTriangle(tip, second, first, colour);
        return;
    }
    drawLine(first, tip, colour, 1);
    drawLine(second, tip, colour, 1);
}

// ---- text

double DrawingContext::textWidth(std::wstring text) {
    // Counted before the move: the order in which arguments are evaluated is not fixed, so text
    // could already be empty if its size were taken inside the call.
    const int count = static_cast<int>(text.size());
    return m_mapping->lengthToWorld(m_device->textWidthCurrentFont(std::move(text), count));
}

// Any non-zero iconAtLeft or second becomes true, while first passes unchanged.
void DrawingContext::drawTextWithIcon(const Rect& rect, int fieldKind, std::wstring text,
                                      NimbralOSColor colour, int iconAtLeft, Style style, int first,
                                      int second) {
    m_device->drawValueText(pixelRect(rect), fieldKind, std::move(text), colour, iconAtLeft != 0,
                            std::move(style), first, second != 0);
}

void DrawingContext::drawTextAligned(const Rect& rect, int alignment, std::wstring text,
                                     NimbralOSColor colour, int shrink, Style style, int first, int second) {
    m_device->drawValueTextWithBitmap(pixelRect(rect), alignment, std::move(text), colour, shrink != 0,
                                      std::move(style), first, second != 0);
}

void DrawingContext::drawTextFormatted(const Rect& rect, int format, std::wstring text, NimbralOSColor colour,
                                       int leftAligned, Style style) {
    m_device->drawAlignedText(format, pixelRect(rect), std::move(text), colour, leftAligned != 0,
                              std::move(style));
}

// The InBox methods take a quad and draw in its bounding box; apart from that, this one makes the
// same device call as drawTextLeftPlain.
void DrawingContext::drawTextLeftPlainInBox(const Rectangle3& quad, std::wstring text,
                                            NimbralOSColor colour) {
    m_device->drawTextLeftCurrentFont(pixelBox(quad), std::move(text), colour, true);
}

void DrawingContext::drawTextLeftPlain(const Rect& rect, std::wstring text, NimbralOSColor colour) {
    m_device->drawTextLeftCurrentFont(pixelRect(rect), std::move(text), colour, true);
}

void DrawingContext::drawTextCentredPlainInBox(const Rectangle3& quad, std::wstring text,
                                               NimbralOSColor colour) {
    m_device->drawTextCentredCurrentFont(pixelBox(quad), std::move(text), colour, true);
}

void DrawingContext::drawTextCentred(const Rect& rect, std::wstring text, NimbralOSColor colour,
                                     Style style) {
    m_device->drawTextCentred(pixelRect(rect), std::move(text), colour, true, std::move(style));
}

void DrawingContext::drawTextCentredPlain(const Rect& rect, std::wstring text, NimbralOSColor colour) {
    m_device->drawTextCentredCurrentFont(pixelRect(rect), std::move(text), colour, true);
}

void DrawingContext::drawTextRightInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour,
                                        Style style) {
    m_device->drawTextRight(pixelBox(quad), std::move(text), colour, true, std::move(style));
}

void DrawingContext::drawTextRightPlainInBox(const Rectangle3& quad, std::wstring text,
                                             NimbralOSColor colour) {
    m_device->drawTextRightCurrentFont(pixelBox(quad), std::move(text), colour, true);
}

void DrawingContext::drawTextRightPlain(const Rect& rect, std::wstring text, NimbralOSColor colour) {
    m_device->drawTextRightCurrentFont(pixelRect(rect), std::move(text), colour, true);
}

void DrawingContext::drawTextWrappedInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour) {
    m_device->drawTextWrapped(pixelBox(quad), std::move(text), colour, true, CurrentFontStyle());
}

void DrawingContext::drawTextLeft(const Rect& rect, std::wstring text, NimbralOSColor colour, Style style) {
    m_device->drawTextLeft(pixelRect(rect), std::move(text), colour, true, std::move(style));
}

// ---- boxes and rectangles

void DrawingContext::drawBox(const Rectangle3& quad, int phase, NimbralOSColor colour) {
    // Each edge starts with the same phase; the pattern is not carried round the corners.
    for (const Edge& edge : EdgesOf(pixelBox(quad)))
        m_device->drawDashedLineGdi(edge.from, edge.to, phase, colour);
}

void DrawingContext::drawRect(const Rect& rect, NimbralOSColor colour) {
    for (const Edge& edge : EdgesOf(pixelRect(rect)))
        m_device->drawLine(edge.from, edge.to, colour, 1);
}

// dashed takes precedence and ignores penWidth. Solid boxes with a width below 2, zero and
// negative included, become four single lines; wider ones go to the device as one rectangle.
void DrawingContext::drawBoxStyled(const Rectangle3& quad, NimbralOSColor colour, bool dashed, int penWidth) {
    const Rect box = pixelBox(quad);
    if (dashed) {
        for (const Edge& edge : EdgesOf(box))
            m_device->drawDashedLine(edge.from, edge.to, colour);
        return;
    }
    if (penWidth < 2) {
        for (const Edge& edge : EdgesOf(box))
            m_device->drawLine(edge.from, edge.to, colour, 1);
        return;
    }
    m_device->drawRectangle(box, colour, penWidth);
}

// The corner diameter is truncated and not scaled, so 7.9 becomes 7 at every zoom.
void DrawingContext::drawRoundBox(const Rectangle3& quad, double cornerDiameter, NimbralOSColor colour) {
    m_device->drawRoundedRectangle(pixelBox(quad), static_cast<int>(cornerDiameter), colour);
}

void DrawingContext::drawRoundRect(const Rect& rect, double cornerDiameter, NimbralOSColor colour) {
    m_device->drawRoundedRectangle(pixelRect(rect), static_cast<int>(cornerDiameter), colour);
}

void DrawingContext::fillBox(const Rectangle3& quad, NimbralOSColor colour) {
    m_device->fillRectangle(pixelBox(quad), colour);
}

void DrawingContext::fillRect(const Rect& rect, NimbralOSColor colour) {
    m_device->fillRectangle(pixelRect(rect), colour);
}

void DrawingContext::fillRoundRect(const Rect& rect, double cornerDiameter, NimbralOSColor colour) {
    m_device->fillRoundedRectangle(pixelRect(rect), static_cast<int>(cornerDiameter), colour);
}

void DrawingContext::fillShadedBox(const Rectangle3& quad, double shadeFactor, NimbralOSColor colour,
                                   int flags) {
    // No flag darkens all three channels.
    const int chosen = (flags & 7) != 0 ? flags : 7;
    // Bits 1, 2 and 4 become separate switches for red, green and blue, so flags 5 darkens red and
    // blue. Only these three components are handed over, not the rest of the colour.
    m_device->drawShadedBar(pixelBox(quad), shadeFactor, colour.m_red, colour.m_green, colour.m_blue,
                            (chosen & 1) != 0, (chosen & 2) != 0, (chosen & 4) != 0);
}

void DrawingContext::fillCircle(const Vector3D& centre, double radius, NimbralOSColor colour) {
    m_device->fillCircle(pixel(centre), pixelLength(radius), colour);
}

// The centre is a pair of plane coordinates mapped by planarPointToScreen, as in drawCircle2D, and
// not a 3D point.
void DrawingContext::fillCircle2D(double x, double y, double radius, NimbralOSColor colour) {
    const Point centre = m_mapping->planarPointToScreen(x, y);
    m_device->fillCircle(centre, pixelLength(radius), colour);
}

void DrawingContext::fillTriangle(const Vector3D& a, const Vector3D& b, const Vector3D& c,
                                  NimbralOSColor colour) {
    m_device->fillTriangle(pixel(a), pixel(b), pixel(c), colour);
}

// ---- pictures

void DrawingContext::drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, double x, double y, int first,
                              int second) {
    // The position is taken at z 0 and follows the mapping; first and second go to the device
    // unchanged.
    const Point at = pixel(Vector3D(x, y, 0.0));
    m_device->drawIcon(icon, static_cast<int>(at.m_x), static_cast<int>(at.m_y), first, second);
}

void DrawingContext::drawBitmap(const SmartCountedPtr<NimbralOSImage>& image, double x, double y, int width,
                                int height) {
    const Point at = pixel(Vector3D(x, y, 0.0));
    // The position is truncated towards zero, so 12.9 gives 12. width and height are not
    // converted, so the bitmap does not grow with the zoom.
    m_device->drawBitmap(image, static_cast<int>(at.m_x), static_cast<int>(at.m_y), width, height);
}

} // namespace Vantrel::GraphicalObjects
