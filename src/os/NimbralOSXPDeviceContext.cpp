/*
 * Draws lines, shapes, pictures, gradients and bands on a Cairo context, adding the offset
 * m_originX, m_originY to the coordinates it is given. Opaque whole-pixel rectangles are first
 * tried as direct writes into the picture's memory and go through a Cairo path when that is
 * refused. A clip change is just noted, together with the transform of that moment, and reaches
 * Cairo at the next syncClip, so code must sync before it draws through m_cairo. Text calls go to
 * a short-lived DeviceContextText. A window's surface is locked and bound by acquireWindowDc, then
 * unbound and shown by releaseWindowDc.
 */
#include "NimbralOSXPDeviceContext.h"

#include "DeviceContextText.h"
#include "NimbralOSIcon.h"
#include "NimbralOSImage.h"
#include "ShadedBand.h"
#include "WholePixelPicture.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr double kDeviceContextPi = 3.1415926535;
// Smooth drawing puts pixel centres on whole coordinates; Cairo puts them on half ones.
constexpr double kSmoothShift = 0.5;
using NimbralOSColors::kWhite;

// Only the low byte counts: 255 gives 1.0, 256 wraps round to 0.0 and -1 gives 1.0 again. Code
// that computes a component must therefore keep it in range itself, as fillShadedBand does.
double Channel(std::int32_t value) {
    return (value & 0xFF) / 255.0;
}

// Turns a transparency into Cairo's opacity: 0 gives 1.0, 55 gives 200 / 255 and 255 gives 0.0.
// The mask wraps here too, so 256 comes out opaque.
double Alpha(const NimbralOSColor& colour) {
    return ((255 - colour.m_transparency) & 0xFF) / 255.0;
}

NimbralOSColor Grey(int level) {
    return {level, level, level, 0, false};
}

double Radians(double degrees) {
    return degrees * kDeviceContextPi / 180.0;
}

// A rectangle-free arc of the ellipse inside the box, as the screens' arc primitive draws it.
void AddEllipseArc(cairo_t* cr, double centreX, double centreY, double radiusX, double radiusY, double from,
                   double to) {
    // A scale of zero would put the context into an error state, after which Cairo ignores all
    // further drawing. A flat ellipse therefore adds nothing to the path.
    if (radiusX <= 0.0 || radiusY <= 0.0)
        return;
    // The arc is a unit circle stretched by the transform. The path is not part of the saved
    // state, so the arc outlives the restore, while a later stroke is made without the stretching
    // and keeps an even pen width. If the path already has a current point, cairo_arc first draws
    // a straight line from it to the arc's start; addRoundedPath gets its sides that way.
    cairo_save(cr);
    cairo_translate(cr, centreX, centreY);
    cairo_scale(cr, radiusX, radiusY);
    cairo_arc(cr, 0.0, 0.0, 1.0, from, to);
    cairo_restore(cr);
}

} // namespace

// The new context holds its own reference to the surface, so the caller still owns, and must
// release, the one it had. A null surface leaves the object without a device.
NimbralOSXPDeviceContext::NimbralOSXPDeviceContext(cairo_surface_t* surface) {
    if (surface)
        bind(cairo_create(surface));
}

// bind takes over one reference and later drops it, so one is added here and the caller's own
// stays untouched.
NimbralOSXPDeviceContext::NimbralOSXPDeviceContext(SDL_Window* window, cairo_t* device) : m_window(window) {
    if (device)
        bind(cairo_reference(device));
}

NimbralOSXPDeviceContext::~NimbralOSXPDeviceContext() {
    // A window surface that is still bound is released first, so that its pixels are unlocked and
    // shown. The last bind drops the context that is left in the other cases.
    if (windowBound())
        releaseWindowDc();
    bind(nullptr);
}

// Takes over the caller's reference to the device and drops the one held before; null just
// unbinds. Whatever was noted about the old device's clip is forgotten, since it would be wrong
// for the new one.
void NimbralOSXPDeviceContext::bind(cairo_t* device) {
    if (m_cairo)
        cairo_destroy(m_cairo);
    m_cairo = device;
    // A new device has no clip region of its own; the saved entries stay with this object.
    m_clip.reset();
    m_clipPending = false;
    // A known clip with an empty m_knownClip stands for "no clip at all", which lets pixels() work
    // without asking Cairo. Without a device nothing is known.
    m_clipKnown = m_cairo != nullptr;
    m_knownClip.reset();
}

// ---- helpers

void NimbralOSXPDeviceContext::beginPlain(NimbralOSColor colour) {
    // The pending clip has to be built before cairo_save. Built after it, the closing
    // cairo_restore would take the clip away again while m_clipPending already says that it is in
    // place. Needs a device, and each caller must end with one cairo_restore.
    syncClip();
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    // Without anti-aliasing a pixel is either painted in full or left alone. The colour's
    // transparency is not used on this path.
    cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(m_cairo, Channel(colour.m_red), Channel(colour.m_green), Channel(colour.m_blue));
}

void NimbralOSXPDeviceContext::beginSmooth(NimbralOSColor colour) {
    // Same bracket as beginPlain, with the same need to sync first and to restore at the end, but
    // with soft edges and with the colour's transparency as alpha.
    syncClip();
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_GRAY);
    // Moves whole coordinates onto pixel centres. A line one pixel wide along y = 3 then covers
    // 3.0 to 4.0, which is exactly row 3; without the shift it would cover half of row 2 and half
    // of row 3.
    cairo_translate(m_cairo, kSmoothShift, kSmoothShift);
    cairo_set_source_rgba(m_cairo, Channel(colour.m_red), Channel(colour.m_green), Channel(colour.m_blue),
                          Alpha(colour));
}

void NimbralOSXPDeviceContext::fillPixelRectangle(int left, int top, int width, int height) {
    // Just adds to the path, so that several boxes can share one cairo_fill. cairo_rectangle
    // accepts negative sizes and would draw to the other side of the corner, so those are dropped
    // here.
    if (width > 0 && height > 0)
        cairo_rectangle(m_cairo, left, top, width, height);
}

// Cairo builds, clips and rasterises a path for every plain fill; a list or a table paints thousands of
// whole-pixel rectangles a page, so where the result is plainly the same they are written straight into the
// picture. The colour is opaque, as beginPlain sets it.
bool NimbralOSXPDeviceContext::fillWholePixels(std::initializer_list<PixelBox> boxes, NimbralOSColor colour) {
    // The boxes must already include the origin. An empty answer from pixels() means that the
    // memory cannot be written directly; the false returned then tells the caller to draw the same
    // boxes through Cairo.
    std::optional<WholePixelPicture> picture = pixels();
    if (!picture)
        return false;
    // The top byte is full alpha. That makes the pixel opaque in an ARGB32 picture and does no
    // harm in RGB24, where the byte is ignored.
    const std::uint32_t pixel = 0xFF000000u | colour.rgb();
    unsigned char* const data = picture->data();
    const int stride = picture->stride();
    // A part is given in the picture's own pixels, with right and bottom exclusive. pixman_fill
    // counts a row's length in 32-bit words, hence stride / 4, while the loop works with Cairo's
    // stride in bytes. The loop runs when pixman_fill answers false and writes the same pixels row
    // by row.
    for (const PixelBox& box : boxes)
        picture->forEachPart(
            box.left, box.top, box.width, box.height, [&](const WholePixelPicture::Box& part) {
                // Pixman's fill is the one Cairo ends in, with vector stores.
                if (!pixman_fill(reinterpret_cast<std::uint32_t*>(data), stride / 4, 32, part.left, part.top,
                                 part.right - part.left, part.bottom - part.top, pixel))
                    for (int row = part.top; row < part.bottom; ++row)
                        std::fill_n(reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) *
                                                                                stride) +
                                        part.left,
                                    part.right - part.left, pixel);
            });
    return true;
}

// The rounded outline: four quarter arcs clockwise from the top left, then down the left side to where the
// first arc began; the figure is left open.
void NimbralOSXPDeviceContext::addRoundedPath(double left, double top, double right, double bottom,
                                              double diameter) {
    const double radius = diameter / 2.0;
    // Takes the top left of a corner's box and the angle where its quarter begins; angles run
    // clockwise because y grows downwards. With left 0, right 100 and diameter 20 the first arc
    // ends at (10, 0) and the second starts at (90, 0), so cairo_arc itself adds the top side
    // between them.
    const auto corner = [&](double boxLeft, double boxTop, double fromDegrees) {
        AddEllipseArc(m_cairo, boxLeft + radius, boxTop + radius, radius, radius, Radians(fromDegrees),
                      Radians(fromDegrees + 90.0));
        // Without a radius no arc is added, so the corner point goes in instead and the outline
        // becomes a plain rectangle.
        if (radius <= 0.0)
            cairo_line_to(m_cairo, boxLeft, boxTop);
    };
    corner(left, top, 180.0);
    corner(right - diameter, top, 270.0);
    corner(right - diameter, bottom - diameter, 0.0);
    corner(left, bottom - diameter, 90.0);
    cairo_line_to(m_cairo, left, bottom - diameter);
    cairo_line_to(m_cairo, left, top + radius);
}

// ---- pixels, lines and outlines

int NimbralOSXPDeviceContext::pixelBrightness(int x, int y) {
    syncClip();
    if (!m_cairo)
        return 0;
    cairo_surface_t* target = cairo_get_target(m_cairo);
    // Whatever cannot be read answers 0: no device, a target that is not an image, a point outside
    // it or another pixel format. A caller cannot tell this from a black pixel.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return 0;
    // Only the origin is added. A transform set on the context is not applied, so the sum counts
    // pixels of the surface.
    const int px = x + m_originX;
    const int py = y + m_originY;
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(target) ||
        py >= cairo_image_surface_get_height(target))
        return 0;
    // Drawing that Cairo still holds back must be in memory before the bytes are read.
    cairo_surface_flush(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return 0;
    const unsigned char* row = cairo_image_surface_get_data(target) +
                               static_cast<std::ptrdiff_t>(py) * cairo_image_surface_get_stride(target);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[px];
    const int red = (pixel >> 16) & 0xFF;
    const int green = (pixel >> 8) & 0xFF;
    const int blue = pixel & 0xFF;
    // The weights add up to 1, so white stays near 255, and the cast cuts the fraction off: pure
    // red gives 76.5 and so 76, pure green 150.45 and so 150.
    return static_cast<int>(0.3 * red + 0.59 * green + 0.11 * blue);
}

void NimbralOSXPDeviceContext::setPixel(int x, int y, NimbralOSColor colour) {
    // The direct write is tried inside the condition, so its success ends the call. The "none"
    // test stands before it because fillWholePixels would paint such a colour.
    if (!m_cairo || colour.m_none || fillWholePixels({{x + m_originX, y + m_originY, 1, 1}}, colour))
        return;
    beginPlain(colour);
    fillPixelRectangle(x + m_originX, y + m_originY, 1, 1);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

// Steps from the first point towards the second and stops before it: the end pixel is not drawn, so
// lines that meet end to end do not draw their joint twice.
void NimbralOSXPDeviceContext::drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) {
    if (!m_cairo || colour.m_none)
        return;
    x1 += m_originX;
    x2 += m_originX;
    y1 += m_originY;
    y2 += m_originY;
    // The box starts at the smaller x, and the end point is left out on whichever side it lies.
    // From 2 to 6 the columns are 2, 3, 4 and 5; from 6 to 2 they are 6, 5, 4 and 3, hence x2 + 1
    // as the left edge. Two equal points give width 0 and draw nothing.
    if (y1 == y2 && fillWholePixels({{x1 < x2 ? x1 : x2 + 1, y1, std::abs(x2 - x1), 1}}, colour))
        return;
    if (x1 == x2 && fillWholePixels({{x1, y1 < y2 ? y1 : y2 + 1, 1, std::abs(y2 - y1)}}, colour))
        return;
    // Reached by slanted lines and by straight ones whose direct write was refused, which is why
    // the two straight cases are worked out again as path boxes.
    beginPlain(colour);
    if (y1 == y2) {
        const int from = x1 < x2 ? x1 : x2 + 1;
        fillPixelRectangle(from, y1, std::abs(x2 - x1), 1);
    } else if (x1 == x2) {
        const int from = y1 < y2 ? y1 : y2 + 1;
        fillPixelRectangle(x1, from, 1, std::abs(y2 - y1));
    } else {
        const int dx = std::abs(x2 - x1);
        const int dy = std::abs(y2 - y1);
        const int stepX = x1 < x2 ? 1 : -1;
        const int stepY = y1 < y2 ? 1 : -1;
        int error = dx - dy;
        int x = x1;
        int y = y1;
        // `error` balances the steps along both axes, and each pass paints the present pixel
        // before moving on. From (0, 0) to (3, 1) it starts at 3 - 1 = 2 and paints (0, 0); x
        // moves alone and (1, 0) is painted; then both move and (2, 1) is painted. The next step
        // reaches x = 3 and ends the line with the end point unpainted.
        while (x != x2 || y != y2) {
            fillPixelRectangle(x, y, 1, 1);
            const int twice = 2 * error;
            if (twice > -dy) {
                error -= dy;
                x += stepX;
            }
            if (twice < dx) {
                error += dx;
                y += stepY;
            }
            // A major-axis step that reached the end's row or column ends the line, as its last pixel.
            if ((dx >= dy && x == x2) || (dy > dx && y == y2))
                break;
        }
    }
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawDashedLineSmooth(int x1, int y1, int x2, int y2, NimbralOSColor colour) {
    if (!m_cairo)
        return;
    beginSmooth(colour);
    // Three pixels drawn, one left out, counted from the first point: a line eight long shows 0 to
    // 3 and 4 to 7. Dashes and line width belong to the saved state, so the closing restore
    // removes them.
    const double dashes[] = {3.0, 1.0};
    cairo_set_dash(m_cairo, dashes, 2, 0.0);
    cairo_set_line_width(m_cairo, 1.0);
    cairo_move_to(m_cairo, x1 + m_originX, y1 + m_originY);
    cairo_line_to(m_cairo, x2 + m_originX, y2 + m_originY);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour) {
    if (!m_cairo || colour.m_none || right <= left || bottom <= top)
        return;
    left += m_originX;
    right += m_originX;
    top += m_originY;
    bottom += m_originY;
    // Right and bottom are exclusive: a frame from 0 to 10 has its right side in column 9. The
    // sides overlap in the corners, which does not show because the colour is written opaque.
    if (fillWholePixels({{left, top, right - left, 1},
                         {left, bottom - 1, right - left, 1},
                         {left, top, 1, bottom - top},
                         {right - 1, top, 1, bottom - top}},
                        colour))
        return;
    // The same four boxes as one path. They all run in the same direction, so under Cairo's
    // default winding rule the doubled corners stay filled.
    beginPlain(colour);
    fillPixelRectangle(left, top, right - left, 1);
    fillPixelRectangle(left, bottom - 1, right - left, 1);
    fillPixelRectangle(left, top, 1, bottom - top);
    fillPixelRectangle(right - 1, top, 1, bottom - top);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawSunkenFrame(int left, int top, int right, int bottom, NimbralOSColor) {
    // The colour passed in is not used. The white frame has to come first, because the grey lines
    // paint over parts of it: for a box from 0 to 10 its right side is column 8 and its bottom row
    // 8, and the two Grey(196) lines run in that same column and row. Pixel (8, 8) stays white, as
    // drawLine leaves out its end point.
    drawFrame(left, top, right - 1, bottom - 1, kWhite);
    drawLine(left + 1, top + 1, right - 1, top + 1, Grey(144));
    drawLine(left + 1, top + 1, left + 1, bottom - 2, Grey(144));
    drawLine(left + 1, bottom - 2, right - 2, bottom - 2, Grey(196));
    drawLine(right - 2, top + 2, right - 2, bottom - 2, Grey(196));
}

void NimbralOSXPDeviceContext::drawRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                                   NimbralOSColor colour, int penWidth) {
    if (!m_cairo || colour.m_none)
        return;
    beginSmooth(colour);
    // The outline is not closed, but its last line ends where the first arc began, so the stroke
    // has no gap. The pen lies half inside and half outside this outline.
    addRoundedPath(left + m_originX, top + m_originY, right + m_originX, bottom + m_originY, diameter);
    cairo_set_line_width(m_cairo, penWidth);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour) {
    if (!m_cairo || colour.m_none)
        return;
    beginSmooth(colour);
    // A radius of zero or less adds no arc, and the stroke of an empty path draws nothing. Closing
    // the path joins the two ends so that no seam shows at angle 0.
    AddEllipseArc(m_cairo, centreX + m_originX, centreY + m_originY, radius, radius, 0.0,
                  2.0 * kDeviceContextPi);
    cairo_close_path(m_cairo);
    cairo_set_line_width(m_cairo, 1.0);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawArc(int left, int top, int right, int bottom, int startAngle, int endAngle,
                                       NimbralOSColor colour) {
    syncClip();
    if (!m_cairo || colour.m_none || right <= left || bottom <= top)
        return;
    // The radial points as the arc's callers have always made them; only their directions count.
    const int centreX = (left + right) / 2;
    const int centreY = (top + bottom) / 2;
    const double reach = std::sqrt(static_cast<double>(left) * left + static_cast<double>(right) * right);
    // Places a point at the given angle in degrees, far enough out that rounding to whole numbers
    // changes its direction little. y grows downwards, so growing angles run clockwise on the
    // screen.
    const auto radial = [&](int angle, int& x, int& y) {
        x = static_cast<int>(centreX + std::cos(Radians(angle)) * reach);
        y = static_cast<int>(centreY + std::sin(Radians(angle)) * reach);
    };
    int startX = 0, startY = 0, endX = 0, endY = 0;
    radial(startAngle, startX, startY);
    radial(endAngle, endX, endY);

    const double boxCentreX = (left + right) / 2.0 + m_originX;
    const double boxCentreY = (top + bottom) / 2.0 + m_originY;
    // The pen runs inside the box: its outer edge touches the box's sides.
    const double radiusX = (right - left) / 2.0 - 0.5;
    const double radiusY = (bottom - top) / 2.0 - 0.5;
    // Turns a direction into the angle that AddEllipseArc needs on its unit circle, by dividing
    // each part by that axis's radius. In a box 101 by 51 the radii are 50 and 25, so a 45 degree
    // direction becomes atan2(1 / 25, 1 / 50), about 63 degrees. The lower bound of 0.5 prevents a
    // division by zero in a box one pixel wide or high.
    const auto parameter = [&](int x, int y) {
        return std::atan2((y - centreY) / std::max(radiusY, 0.5), (x - centreX) / std::max(radiusX, 0.5));
    };
    const double from = parameter(startX, startY);
    double to = parameter(endX, endY);
    // atan2 answers between -pi and pi, so an end further round may come out smaller than the
    // start. From 170 to -170 degrees the end becomes 190, an arc of 20 degrees.
    if (to <= from)
        to += 2.0 * kDeviceContextPi; // clockwise on the screen; equal ends make a whole ellipse

    beginPlain(colour);
    // A box one pixel wide or high has a zero radius; AddEllipseArc then adds nothing and no arc
    // appears.
    AddEllipseArc(m_cairo, boxCentreX, boxCentreY, std::max(radiusX, 0.0), std::max(radiusY, 0.0), from, to);
    cairo_set_line_width(m_cairo, 1.0);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawRectangle(int left, int top, int right, int bottom,
                                             NimbralOSColor colour) {
    drawFrame(left, top, right, bottom, colour);
}

void NimbralOSXPDeviceContext::drawCapsuleSmooth(int left, int top, int right, int bottom,
                                                 NimbralOSColor colour) {
    // The corner diameter comes from the width, not the height: 80 wide gives a diameter of 40, so
    // a corner radius of 20.
    drawRoundRectSmooth(left, top, right, bottom, (right - left) / 2, colour, 1);
}

void NimbralOSXPDeviceContext::drawEllipse(int left, int top, int right, int bottom, NimbralOSColor colour) {
    if (!m_cairo || colour.m_none || right <= left || bottom <= top)
        return;
    beginPlain(colour);
    // The radii are half a pixel short so that the pen stays inside the box: from 0 to 10 the
    // radius is 4.5 and the pen's outer edge lies at 5 from the centre, on the box's sides.
    AddEllipseArc(m_cairo, (left + right) / 2.0 + m_originX, (top + bottom) / 2.0 + m_originY,
                  (right - left) / 2.0 - 0.5, (bottom - top) / 2.0 - 0.5, 0.0, 2.0 * kDeviceContextPi);
    cairo_close_path(m_cairo);
    cairo_set_line_width(m_cairo, 1.0);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::fillEllipse(int left, int top, int right, int bottom, NimbralOSColor colour) {
    if (!m_cairo || colour.m_none || right <= left || bottom <= top)
        return;
    beginPlain(colour);
    // There is no pen here, so the radii are the full half sizes and the shape reaches the box's
    // sides by itself.
    AddEllipseArc(m_cairo, (left + right) / 2.0 + m_originX, (top + bottom) / 2.0 + m_originY,
                  (right - left) / 2.0, (bottom - top) / 2.0, 0.0, 2.0 * kDeviceContextPi);
    cairo_close_path(m_cairo);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

// ---- pictures

void NimbralOSXPDeviceContext::drawImage(const SmartCountedPtr<NimbralOSImage>& image, int x, int y,
                                         int width, int height, bool stretch) {
    syncClip();
    // The image must not be an empty pointer, since its handle is read before anything is tested.
    // An image whose handle is 0 draws nothing.
    auto* const bitmap = reinterpret_cast<cairo_surface_t*>(image->handle());
    if (!bitmap || !m_cairo || width <= 0 || height <= 0)
        return;
    const double left = x + m_originX;
    const double top = y + m_originY;
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    // The picture's pixels replace what is there, alpha included, instead of being blended over
    // it.
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
    // Added before any scaling, so it stays in target units. A later change of the transform moves
    // the source picture but not the points already in the path.
    cairo_rectangle(m_cairo, left, top, width, height);
    if (stretch) {
        const int sourceWidth = image->width();
        const int sourceHeight = image->height();
        // These sizes are divisors below. The restore on this way out is needed because the state
        // has already been saved.
        if (sourceWidth <= 0 || sourceHeight <= 0) {
            cairo_restore(m_cairo);
            return;
        }
        cairo_translate(m_cairo, left, top);
        // One source pixel covers width / sourceWidth target pixels: a picture 20 wide drawn 40
        // wide is scaled by 2, and its column 5 begins at left + 10.
        cairo_scale(m_cairo, static_cast<double>(width) / sourceWidth,
                    static_cast<double>(height) / sourceHeight);
        cairo_set_source_surface(m_cairo, bitmap, 0, 0);
        // Nearest keeps the enlarged pixels sharp. Padding repeats the outermost pixels, so
        // rounding at the far edge cannot pick up transparent ones from outside the picture.
        cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(m_cairo), CAIRO_EXTEND_PAD);
    } else {
        // Only the part of the area that the bitmap covers is copied.
        cairo_clip(m_cairo);
        // Clipping used up the first rectangle, so this is now the only one in the path. A bitmap
        // 30 wide in an area 20 wide shows its left 20 columns. A smaller bitmap leaves the rest
        // alone; filling the whole area in source mode would wipe that rest to transparent.
        cairo_rectangle(m_cairo, left, top, cairo_image_surface_get_width(bitmap),
                        cairo_image_surface_get_height(bitmap));
        cairo_set_source_surface(m_cairo, bitmap, left, top);
        cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_NEAREST);
    }
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int,
                                        int bandHeight) {
    syncClip();
    if (!icon || !m_cairo)
        return;
    auto* const picture = reinterpret_cast<cairo_surface_t*>(icon->handle());
    if (!picture)
        return;
    const double left = x + m_originX;
    // Centred in the band by whole-number division: an icon 16 high in a band of 20 starts 2 rows
    // down, one 20 high in a band of 16 starts 2 rows above it. The icon keeps its own size, and
    // the unnamed width is not used.
    const double top = y + (bandHeight - icon->height()) / 2 + m_originY;
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    // Unlike drawImage this blends with Cairo's default operator, so the ground shows through the
    // icon's transparent parts.
    cairo_set_source_surface(m_cairo, picture, left, top);
    cairo_rectangle(m_cairo, left, top, cairo_image_surface_get_width(picture),
                    cairo_image_surface_get_height(picture));
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

// ---- text

int NimbralOSXPDeviceContext::drawTextTwoStyles(int left, int top, int right, int bottom,
                                                NimbralOSColor colour, const std::wstring& text,
                                                Style firstStyle, Style restStyle) {
    // As in the text calls below, a new helper works on this object for just this one call, so
    // nothing carries over from one text to the next. The style arrives by value and is moved on,
    // which leaves the caller's own as it was.
    return DeviceContextText(*this).drawTextTwoStyles(left, top, right, bottom, colour, text,
                                                      std::move(firstStyle), std::move(restStyle));
}

int NimbralOSXPDeviceContext::drawTextTwoStylesCentred(int left, int top, int right, int bottom,
                                                       NimbralOSColor colour, const std::wstring& text,
                                                       Style firstStyle, Style restStyle) {
    return DeviceContextText(*this).drawTextTwoStylesCentred(left, top, right, bottom, colour, text,
                                                             std::move(firstStyle), std::move(restStyle));
}

void NimbralOSXPDeviceContext::drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const std::wstring& text, Style style, int fieldKind,
                                              bool iconAtLeft) {
    DeviceContextText(*this).drawSignedText(left, top, right, bottom, colour, text, std::move(style),
                                            fieldKind, iconAtLeft);
}

void NimbralOSXPDeviceContext::drawSignedTextCentred(int left, int top, int right, int bottom,
                                                     NimbralOSColor colour, const std::wstring& text,
                                                     Style style, int fieldKind) {
    DeviceContextText(*this).drawSignedTextCentred(left, top, right, bottom, colour, text, std::move(style),
                                                   fieldKind);
}

void NimbralOSXPDeviceContext::drawSignedTextImage(int left, int top, int right, int bottom,
                                                   NimbralOSColor colour, const std::wstring& text,
                                                   Style style, int fieldKind, bool iconAtLeft) {
    DeviceContextText(*this).drawSignedTextImage(left, top, right, bottom, colour, text, std::move(style),
                                                 fieldKind, iconAtLeft);
}

void NimbralOSXPDeviceContext::drawSignedTextCentredAlt(int left, int top, int right, int bottom,
                                                        NimbralOSColor colour, const std::wstring& text,
                                                        Style style, int fieldKind) {
    DeviceContextText(*this).drawSignedTextCentredAlt(left, top, right, bottom, colour, text,
                                                      std::move(style), fieldKind);
}

void NimbralOSXPDeviceContext::drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                                          const ZendalDataGuid& phraseKey, Style style) {
    DeviceContextText(*this).drawPhrase(left, top, right, bottom, colour, phraseKey, std::move(style));
}

void NimbralOSXPDeviceContext::drawText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                        const std::wstring& text, Style style) {
    DeviceContextText(*this).drawText(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawTextPlain(int left, int top, int right, int bottom, NimbralOSColor colour,
                                             const std::wstring& text) {
    DeviceContextText(*this).drawTextPlain(left, top, right, bottom, colour, text);
}

void NimbralOSXPDeviceContext::drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                                            const std::wstring& text, Style style) {
    DeviceContextText(*this).drawTextLeft(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const std::wstring& text, Style style) {
    DeviceContextText(*this).drawTextFitted(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawTextFittedCentred(int left, int top, int right, int bottom,
                                                     NimbralOSColor colour, const std::wstring& text,
                                                     Style style) {
    DeviceContextText(*this).drawTextFittedCentred(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawFractionFittedCentred(int left, int top, int right, int bottom,
                                                         NimbralOSColor colour, const std::wstring& text,
                                                         Style style) {
    DeviceContextText(*this).drawFractionFittedCentred(left, top, right, bottom, colour, text,
                                                       std::move(style));
}

void NimbralOSXPDeviceContext::drawPhraseCentred(int left, int top, int right, int bottom,
                                                 NimbralOSColor colour, const ZendalDataGuid& phraseKey,
                                                 Style style) {
    DeviceContextText(*this).drawPhraseCentred(left, top, right, bottom, colour, phraseKey, std::move(style));
}

void NimbralOSXPDeviceContext::drawTextCentred(int left, int top, int right, int bottom,
                                               NimbralOSColor colour, const std::wstring& text, Style style) {
    DeviceContextText(*this).drawTextCentred(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawTextShrunk(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const std::wstring& text, Style style) {
    DeviceContextText(*this).drawTextShrunk(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawTextWrapped(int left, int top, int right, int bottom,
                                               NimbralOSColor colour, const std::wstring& text, Style style,
                                               bool leftAligned) {
    DeviceContextText(*this).drawTextWrapped(left, top, right, bottom, colour, text, std::move(style),
                                             leftAligned);
}

void NimbralOSXPDeviceContext::drawPhraseWrapped(int left, int top, int right, int bottom,
                                                 NimbralOSColor colour, const ZendalDataGuid& phraseKey,
                                                 Style style, bool leftAligned) {
    DeviceContextText(*this).drawPhraseWrapped(left, top, right, bottom, colour, phraseKey, std::move(style),
                                               leftAligned);
}

void NimbralOSXPDeviceContext::drawEditText(int left, int top, int right, int bottom, int caretIndex,
                                            NimbralOSColor colour, const std::wstring& text, Style style,
                                            bool showCaret) {
    DeviceContextText(*this).drawEditText(left, top, right, bottom, caretIndex, colour, text,
                                          std::move(style), showCaret);
}

void NimbralOSXPDeviceContext::drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                                             const std::wstring& text, Style style) {
    DeviceContextText(*this).drawTextRight(left, top, right, bottom, colour, text, std::move(style));
}

void NimbralOSXPDeviceContext::drawNumberText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const std::wstring& text, Style style, int allowedDecimals,
                                              std::wstring measuringText) {
    DeviceContextText(*this).drawNumberText(left, top, right, bottom, colour, text, std::move(style),
                                            allowedDecimals, std::move(measuringText));
}

void NimbralOSXPDeviceContext::drawTextShrunkRight(int left, int top, int right, int bottom,
                                                   NimbralOSColor colour, const std::wstring& text,
                                                   Style style) {
    DeviceContextText(*this).drawTextShrunkRight(left, top, right, bottom, colour, text, std::move(style));
}

int NimbralOSXPDeviceContext::drawTextBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                            const std::wstring& text, Style style) {
    return DeviceContextText(*this).drawTextBlock(left, top, right, bottom, colour, text, std::move(style));
}

int NimbralOSXPDeviceContext::drawPhraseBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const ZendalDataGuid& phraseKey, Style style) {
    return DeviceContextText(*this).drawPhraseBlock(left, top, right, bottom, colour, phraseKey,
                                                    std::move(style));
}

// ---- fills

void NimbralOSXPDeviceContext::fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) {
    if (!m_cairo || right <= left || bottom <= top)
        return;
    // Opaque colours cover whole pixels, straight in memory where possible. Any transparency has
    // to be blended, which fillWholePixels cannot do, so it goes through Cairo with alpha.
    if (colour.m_transparency == 0) {
        if (colour.m_none ||
            fillWholePixels({{left + m_originX, top + m_originY, right - left, bottom - top}}, colour))
            return;
        beginPlain(colour);
        fillPixelRectangle(left + m_originX, top + m_originY, right - left, bottom - top);
    } else {
        // The half pixel shift applies here as well: from 10 to 20 the fill covers 10.5 to 20.5,
        // so columns 10 and 20 are half covered.
        beginSmooth(colour);
        cairo_rectangle(m_cairo, left + m_originX, top + m_originY, right - left, bottom - top);
    }
    // Both branches have opened exactly one bracket, so this one fill and restore serve either.
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::fillRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                                   NimbralOSColor colour) {
    if (!m_cairo || colour.m_none)
        return;
    beginSmooth(colour);
    addRoundedPath(left + m_originX, top + m_originY, right + m_originX, bottom + m_originY, diameter);
    // Filling closes the open outline by itself, so no cairo_close_path is needed.
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

namespace {

// Rendered gradient shapes, most recently drawn first. A shape is the same picture wherever it lands on whole
// pixels, so a panel drawn again every frame costs a copy instead of rasterising its mesh (which Cairo does
// over the whole shape however little of it the clip lets through). GUI thread only.
class GradientPictures {
public:
    struct Key {
        int width, height, diameter;
        NimbralOSColor outer, centre;
        double focus;
        // The focus is compared by its bits. A value that is not a number then finds its own entry
        // again, where == would fail and have a new picture rendered at each call. The price is
        // that 0.0 and -0.0 count as different.
        bool operator==(const Key& other) const {
            return width == other.width && height == other.height && diameter == other.diameter &&
                   SameColour(outer, other.outer) && SameColour(centre, other.centre) &&
                   std::memcmp(&focus, &other.focus, sizeof focus) == 0;
        }
    };

    // Made at first use and destroyed when the program ends, which frees the pictures still held.
    static GradientPictures& instance() {
        static GradientPictures pictures;
        return pictures;
    }

    // The picture returned still belongs to the store. Use it before the next add or clear, as
    // either may destroy it, and do not release it.
    cairo_surface_t* find(const Key& key) {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const Entry& entry) { return entry.key == key; });
        if (found == m_entries.end())
            return nullptr;
        // Brings the entry found to the front and moves those before it back by one: A, B, C with
        // C found becomes C, A, B. The last entry is therefore the one unused for longest, which
        // add relies on.
        std::rotate(m_entries.begin(), found, found + 1);
        return m_entries.front().picture;
    }
    // Takes over the caller's reference to the picture. Equal keys are not looked for, so call it
    // only after find has answered null.
    void add(const Key& key, cairo_surface_t* picture) {
        // When the store is full the entry at the back goes before the new one comes in, so there
        // are at most kCount pictures at a time.
        if (m_entries.size() >= kCount) {
            cairo_surface_destroy(m_entries.back().picture);
            m_entries.pop_back();
        }
        m_entries.insert(m_entries.begin(), Entry{key, picture});
        ++m_rendered;
    }
    std::uint64_t rendered() const { return m_rendered; }
    // Releases the pictures but leaves m_rendered, which goes on counting over the whole run.
    void clear() {
        for (const Entry& entry : m_entries)
            cairo_surface_destroy(entry.picture);
        m_entries.clear();
    }

private:
    struct Entry {
        Key key;
        // Holds the store's one reference, released by add or clear. Copies of an entry share it,
        // so no destructor may release it.
        cairo_surface_t* picture;
    };
    // A square picture of the largest accepted size takes about 1 MB at four bytes a pixel, so
    // eight of them stay near 8 MB.
    static constexpr std::size_t kCount = 8;

    // Compares just the low bytes, the part that Channel and Alpha use. m_none is left out because
    // the gradient painting does not look at it.
    static bool SameColour(const NimbralOSColor& one, const NimbralOSColor& other) {
        return (one.m_red & 0xFF) == (other.m_red & 0xFF) && (one.m_green & 0xFF) == (other.m_green & 0xFF) &&
               (one.m_blue & 0xFF) == (other.m_blue & 0xFF) &&
               (one.m_transparency & 0xFF) == (other.m_transparency & 0xFF);
    }

    ~GradientPictures() { clear(); }
    std::vector<Entry> m_entries;
    std::uint64_t m_rendered = 0;
};

// Larger shapes (a dialog's whole background) are drawn once in a while and would hold much memory.
constexpr int kMostGradientPixels = 512 * 512;
// The anti-aliased edge of a shape on whole coordinates reaches at most this far past its box.
constexpr int kGradientMargin = 1;

} // namespace

// Any shape asked for afterwards is rendered anew. Must not run between find and the use of the
// picture it returned.
void NimbralOSXPDeviceContext::forgetGradientPictures() {
    GradientPictures::instance().clear();
}

std::uint64_t NimbralOSXPDeviceContext::gradientPicturesRendered() {
    return GradientPictures::instance().rendered();
}

// On a picture under a whole-pixel shift the shape is drawn from its rendered picture: composited over the
// target with the same clip, it gives what the two fills give (over is associative), within the rounding of
// the picture's eight bits at the anti-aliased edge.
void NimbralOSXPDeviceContext::fillRoundRectGradient(int left, int top, int right, int bottom, int diameter,
                                                     NimbralOSColor outerColour, NimbralOSColor centreColour,
                                                     double focusScale) {
    if (!m_cairo)
        return;
    const int width = right - left;
    const int height = bottom - top;
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cairo, &matrix);
    // A stored picture fits only if its pixels fall exactly on the target's: an image target and a
    // shift by whole pixels. The corner diameter may not exceed the shorter side, or the outline
    // would leave its box and so the picture. The product is made in long long because 50000 times
    // 50000 no longer fits an int.
    const bool cacheable = width > 0 && height > 0 && diameter >= 0 && diameter <= std::min(width, height) &&
                           static_cast<long long>(width) * height <= kMostGradientPixels &&
                           cairo_surface_get_type(cairo_get_target(m_cairo)) == CAIRO_SURFACE_TYPE_IMAGE &&
                           WholePixelPicture::IsWholePixelShift(matrix);
    if (!cacheable)
        return paintRoundRectGradient(left, top, right, bottom, diameter, outerColour, centreColour,
                                      focusScale);
    const GradientPictures::Key key{width, height, diameter, outerColour, centreColour, focusScale};
    cairo_surface_t* picture = GradientPictures::instance().find(key);
    if (!picture) {
        // Half a pixel of shift makes the shape reach one column and row more than its size. A
        // shape 10 wide, painted at 1, covers 1.5 to 11.5 and so columns 1 to 11; with one free
        // column on each side that makes 13.
        picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width + 1 + 2 * kGradientMargin,
                                             height + 1 + 2 * kGradientMargin);
        // Cairo reports a failed creation by status, not by a null pointer. The shape is then
        // painted straight onto the target, and the broken surface is not stored.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(picture);
            return paintRoundRectGradient(left, top, right, bottom, diameter, outerColour, centreColour,
                                          focusScale);
        }
        // The temporary context holds its own reference to the picture and drops it at the end of
        // this statement. The first reference remains and passes to the store below.
        NimbralOSXPDeviceContext(picture).paintRoundRectGradient(
            kGradientMargin, kGradientMargin, kGradientMargin + width, kGradientMargin + height, diameter,
            outerColour, centreColour, focusScale);
        cairo_surface_flush(picture);
        GradientPictures::instance().add(key, picture);
    }
    // Before cairo_save, as in beginPlain, so that the clip outlasts the restore. The picture is
    // then blended through it.
    syncClip();
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    // Stepping back by the margin puts the picture's column 1, where the shape's box begins, on
    // the column of `left`.
    const double x = left + m_originX - kGradientMargin;
    const double y = top + m_originY - kGradientMargin;
    cairo_set_source_surface(m_cairo, picture, x, y);
    // Under a whole-pixel shift each source pixel meets exactly one target pixel, so nearest
    // copies without any smoothing.
    cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_NEAREST);
    cairo_rectangle(m_cairo, x, y, cairo_image_surface_get_width(picture),
                    cairo_image_surface_get_height(picture));
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

// A path gradient: the colour runs from the outline to the centre along straight rays; the part of the
// shape within `focusScale` of the centre is all centre colour. Made as a mesh of one patch per stretch of
// the flattened outline.
void NimbralOSXPDeviceContext::paintRoundRectGradient(int left, int top, int right, int bottom, int diameter,
                                                      NimbralOSColor outerColour, NimbralOSColor centreColour,
                                                      double focusScale) {
    // Opens the bracket and sets the centre colour, which the first fill below uses. Needs a
    // device; fillRoundRectGradient has checked that.
    beginSmooth(centreColour);
    addRoundedPath(left + m_originX, top + m_originY, right + m_originX, bottom + m_originY, diameter);
    cairo_close_path(m_cairo);
    // Flattening turns the arcs into short straight stretches, so one patch for each stretch is
    // enough. The copy leaves the path on the context, where both fills still need it.
    cairo_path_t* outline = cairo_copy_path_flat(m_cairo);
    const double centreX = (left + right) / 2.0 + m_originX;
    const double centreY = (top + bottom) / 2.0 + m_originY;
    // At 0 the rays run right to the centre; at 1 the inner points lie on the outline and the
    // whole shape has the centre colour. Values beyond would push the inner points past the centre
    // or outside the shape.
    const double focus = std::clamp(focusScale, 0.0, 1.0);

    std::vector<std::pair<double, double>> points;
    // An item's length counts its header too, so adding it leads to the next header. The point of
    // a move or a line is in the element after the header; a closing item has none and is passed
    // over.
    for (int i = 0; i < outline->num_data; i += outline->data[i].header.length) {
        const cairo_path_data_t& item = outline->data[i];
        if (item.header.type == CAIRO_PATH_MOVE_TO || item.header.type == CAIRO_PATH_LINE_TO)
            points.emplace_back(outline->data[i + 1].point.x, outline->data[i + 1].point.y);
    }
    cairo_path_destroy(outline);

    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    const auto setColour = [&](int corner, const NimbralOSColor& colour) {
        cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, Channel(colour.m_red), Channel(colour.m_green),
                                                 Channel(colour.m_blue), Alpha(colour));
    };
    // Each patch is the piece between two neighbouring outline points and their inner points. The
    // modulo joins the last point to the first, so the ring has no gap.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [ax, ay] = points[i];
        const auto [bx, by] = points[(i + 1) % points.size()];
        cairo_mesh_pattern_begin_patch(mesh);
        // The inner corner lies on the ray from the centre to the outline point, at the share
        // `focus` of the way: with the centre at 50, the point at 100 and a focus of 0.2 it is at
        // 60. With focus 0 both inner corners meet in the centre and the patch is a triangle.
        cairo_mesh_pattern_move_to(mesh, centreX + (ax - centreX) * focus, centreY + (ay - centreY) * focus);
        cairo_mesh_pattern_line_to(mesh, ax, ay);
        cairo_mesh_pattern_line_to(mesh, bx, by);
        cairo_mesh_pattern_line_to(mesh, centreX + (bx - centreX) * focus, centreY + (by - centreY) * focus);
        // Corners are numbered in the order in which the points were given: 0 and 3 are the inner
        // ones, 1 and 2 lie on the outline. Changing the order of the points above means changing
        // these numbers too.
        setColour(0, centreColour);
        setColour(1, outerColour);
        setColour(2, outerColour);
        setColour(3, centreColour);
        cairo_mesh_pattern_end_patch(mesh);
    }
    // The centre part first, then the rays over the whole shape.
    cairo_fill_preserve(m_cairo);
    // The path was kept by the first fill, so the mesh fills the same outline. No patch covers the
    // part inside the inner points, and there the centre colour already painted remains.
    cairo_set_source(m_cairo, mesh);
    cairo_fill(m_cairo);
    // The context holds its own reference to the mesh as its source until the restore, so this one
    // can go now.
    cairo_pattern_destroy(mesh);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::fillGlossBar(int left, int top, int right, int bottom, int) {
    syncClip();
    if (!m_cairo)
        return;
    const int height = bottom - top;
    // Both parts are rounded down and may fall a row short of the height together: 25 gives 7 and
    // 17.
    const int upper = static_cast<int>(0.3 * height);
    const int lower = static_cast<int>(0.7 * height);
    const double x = left + m_originX;
    const double y = top + m_originY;
    const double width = right - left;
    const auto gradientFill = [&](double rectTop, double rectHeight, double fromY, double toY,
                                  double fromLevel, double toLevel) {
        // In a very low bar a part can vanish: height 3 gives upper = 0, and the upper fill is
        // skipped.
        if (rectHeight <= 0.0 || width <= 0.0 || toY <= fromY)
            return;
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, fromY, 0.0, toY);
        cairo_pattern_add_color_stop_rgb(gradient, 0.0, fromLevel, fromLevel, fromLevel);
        cairo_pattern_add_color_stop_rgb(gradient, 1.0, toLevel, toLevel, toLevel);
        cairo_pattern_set_extend(gradient, CAIRO_EXTEND_REPEAT);
        cairo_set_source(m_cairo, gradient);
        cairo_rectangle(m_cairo, x, rectTop, width, rectHeight);
        cairo_fill(m_cairo);
        cairo_pattern_destroy(gradient);
    };
    // Used for its shift, its soft edges and the saved state; the white itself is replaced before
    // anything is painted.
    beginSmooth(kWhite);
    // The lower part starts one row inside the upper one, so no gap can open between them. At
    // height 25 it runs from 6 to 24 and the upper part from 0 to 7.
    const double lowerTop = y + upper - 1;
    gradientFill(lowerTop, lower + 1, lowerTop, lowerTop + lower + 1, 1.0, 205 / 255.0);
    // A white line closes the lower part, right where its darkest grey ends.
    cairo_set_source_rgb(m_cairo, 1.0, 1.0, 1.0);
    cairo_set_line_width(m_cairo, 1.0);
    cairo_move_to(m_cairo, x, y + upper + lower);
    cairo_line_to(m_cairo, right + m_originX, y + upper + lower);
    cairo_stroke(m_cairo);
    // Painted last so that it covers the row shared with the lower part. Its grey brightens to
    // white at the bottom, where the lower part takes over from white.
    gradientFill(y, upper, y, y + upper, 238 / 255.0, 1.0);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::fillCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour) {
    if (!m_cairo || colour.m_none)
        return;
    beginSmooth(colour);
    // Thanks to the shift the circle is even about the middle pixel: radius 3 at column 10 covers
    // 7.5 to 13.5, so columns 7 to 13.
    AddEllipseArc(m_cairo, centreX + m_originX, centreY + m_originY, radius, radius, 0.0,
                  2.0 * kDeviceContextPi);
    cairo_close_path(m_cairo);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3,
                                            NimbralOSColor colour) {
    if (!m_cairo)
        return;
    beginSmooth(colour);
    // The corners may be given in either direction, since a single triangle fills the same way for
    // both.
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(m_cairo, x1 + m_originX, y1 + m_originY);
    cairo_line_to(m_cairo, x2 + m_originX, y2 + m_originY);
    cairo_line_to(m_cairo, x3 + m_originX, y3 + m_originY);
    cairo_close_path(m_cairo);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void NimbralOSXPDeviceContext::drawCross(int left, int top, int right, int bottom, NimbralOSColor colour) {
    // Each white line repeats the coloured one a row lower and comes after it, so white wins where
    // they meet. As drawLine stops short of its end, the last point of each stroke is left out.
    drawLine(left, top, right, bottom, colour);
    drawLine(left, top + 1, right, bottom + 1, kWhite);
    drawLine(right, top, left, bottom, colour);
    drawLine(right, top + 1, left, bottom + 1, kWhite);
}

// ---- clipping

void NimbralOSXPDeviceContext::addClipPath(const ClipShape& shape) const {
    // A reversed box counts as empty: from 10 to 4 the width is 0. Clipping to an empty shape
    // hides everything, so such a clip blocks drawing instead of being ignored.
    const double width = std::max(0.0, shape.right - shape.left);
    const double height = std::max(0.0, shape.bottom - shape.top);
    switch (shape.kind) {
    case ClipKind::Rectangle:
        cairo_rectangle(m_cairo, shape.left, shape.top, width, height);
        return;
    case ClipKind::Ellipse:
        if (width > 0.0 && height > 0.0)
            AddEllipseArc(m_cairo, shape.left + width / 2.0, shape.top + height / 2.0, width / 2.0,
                          height / 2.0, 0.0, 2.0 * kDeviceContextPi);
        cairo_close_path(m_cairo);
        return;
    case ClipKind::RoundRectangle: {
        // Corners cannot be rounder than half the shorter side: a diameter of 40 in a box 30 by 20
        // gives a radius of 10, not 20.
        const double radius = std::clamp(shape.diameter / 2.0, 0.0, std::min(width, height) / 2.0);
        const double right = shape.left + width;
        const double bottom = shape.top + height;
        // Starts without a current point, so that the first arc is not joined by a line to
        // something already in the path. The arcs then run clockwise from the top right, and
        // cairo_arc adds the sides between them.
        cairo_new_sub_path(m_cairo);
        AddEllipseArc(m_cairo, right - radius, shape.top + radius, radius, radius, -kDeviceContextPi / 2.0,
                      0.0);
        AddEllipseArc(m_cairo, right - radius, bottom - radius, radius, radius, 0.0, kDeviceContextPi / 2.0);
        AddEllipseArc(m_cairo, shape.left + radius, bottom - radius, radius, radius, kDeviceContextPi / 2.0,
                      kDeviceContextPi);
        AddEllipseArc(m_cairo, shape.left + radius, shape.top + radius, radius, radius, kDeviceContextPi,
                      1.5 * kDeviceContextPi);
        // With radius 0 the four arcs have added nothing, and the box goes in as a plain
        // rectangle.
        if (radius <= 0.0)
            cairo_rectangle(m_cairo, shape.left, shape.top, width, height);
        cairo_close_path(m_cairo);
        return;
    }
    }
}

void NimbralOSXPDeviceContext::applyClip() {
    // Must follow each change of m_clip. It hands nothing to Cairo: it just marks the clip as
    // pending and works out, where that is possible, which pixels it leaves. Several changes in a
    // row then cost one rebuild.
    m_clipPending = m_cairo != nullptr;
    m_clipKnown = false;
    m_knownClip.reset();
    if (!m_cairo)
        return;
    // The shapes are in the coordinates of the present transform, which may have changed by the
    // time syncClip builds them.
    cairo_get_matrix(m_cairo, &m_clipMatrix);
    if (!m_clip) {
        m_clipKnown = true;
        return;
    }
    const std::optional<ClipShape> common = commonRectangle();
    // Only upright rectangles under a whole-pixel shift leave an exact box of pixels. For anything
    // else m_clipKnown stays false, and pixels() looks at the clip that Cairo holds.
    if (!common || !WholePixelPicture::IsWholePixelShift(m_clipMatrix))
        return;
    // A fractional edge would depend on Cairo's own rounding. The limit keeps the values well
    // within an int, with room for the shift.
    const auto whole = [](double value) { return value == std::trunc(value) && std::abs(value) < 1e9; };
    if (!whole(common->left) || !whole(common->top) || !whole(common->right) || !whole(common->bottom))
        return;
    // Rectangles that do not meet come back reversed; pulling the far edges up to the near ones
    // makes the box empty.
    const double right = std::max(common->left, common->right);
    const double bottom = std::max(common->top, common->bottom);
    // Adding the shift gives pixels of the surface, so a later change of the transform does not
    // make this box wrong.
    m_knownClip = WholePixelPicture::Box{
        static_cast<int>(common->left + m_clipMatrix.x0), static_cast<int>(common->top + m_clipMatrix.y0),
        static_cast<int>(right + m_clipMatrix.x0), static_cast<int>(bottom + m_clipMatrix.y0)};
    m_clipKnown = true;
}

std::optional<NimbralOSXPDeviceContext::ClipShape> NimbralOSXPDeviceContext::commonRectangle() const {
    // One curved shape is enough for no answer, because what is common to it and the others need
    // not be a rectangle.
    if (!m_clip || m_clip->empty() ||
        !std::all_of(m_clip->begin(), m_clip->end(),
                     [](const ClipShape& shape) { return shape.kind == ClipKind::Rectangle; }))
        return std::nullopt;
    ClipShape common = m_clip->front();
    for (const ClipShape& shape : *m_clip) {
        // The largest near edge and the smallest far edge remain. For 0 to 10 and 20 to 30 the
        // result is 20 to 10; both applyClip and addClipPath read such a reversed result as empty.
        common.left = std::max(common.left, shape.left);
        common.top = std::max(common.top, shape.top);
        common.right = std::min(common.right, std::max(shape.left, shape.right));
        common.bottom = std::min(common.bottom, std::max(shape.top, shape.bottom));
    }
    return common;
}

// Regions hit whole pixels, so the clip is built without anti-aliasing, under the transform it was set
// under.
void NimbralOSXPDeviceContext::syncClip() const {
    // Costs almost nothing when the clip has not changed, so drawing code can call it freely. It
    // must not run between cairo_save and cairo_restore.
    if (!m_clipPending)
        return;
    m_clipPending = false;
    // A clip in Cairo can only be narrowed, so a changed one has to be built again from nothing.
    cairo_reset_clip(m_cairo);
    if (!m_clip)
        return;
    cairo_matrix_t now;
    cairo_get_matrix(m_cairo, &now);
    cairo_set_matrix(m_cairo, &m_clipMatrix);
    const cairo_antialias_t previous = cairo_get_antialias(m_cairo);
    cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
    // Rectangles that stay upright clip to their common part: one clip in place of several.
    const std::optional<ClipShape> common =
        m_clipMatrix.xy == 0.0 && m_clipMatrix.yx == 0.0 ? commonRectangle() : std::nullopt;
    // Without rotation or skew, rectangles have a rectangle in common, also when the transform
    // scales them. Otherwise the shapes are applied one at a time.
    if (common) {
        cairo_new_path(m_cairo);
        addClipPath(*common);
        cairo_clip(m_cairo);
    } else {
        // Each cairo_clip cuts the clip so far down to the new shape, which leaves the part common
        // to all. The shapes need separate paths; in a single one they would add up instead.
        for (const ClipShape& shape : *m_clip) {
            cairo_new_path(m_cairo);
            addClipPath(shape);
            cairo_clip(m_cairo);
        }
    }
    // Put back by hand and not by a cairo_save and cairo_restore pair, because the restore would
    // also remove the clip just built.
    cairo_set_antialias(m_cairo, previous);
    cairo_set_matrix(m_cairo, &now);
}

// Called before the bare context leaves this object. Whoever receives it may change the clip, so
// the noted box no longer counts until applyClip or bind sets it again, and pixels() reads Cairo's
// clip meanwhile.
void NimbralOSXPDeviceContext::handOut() const {
    syncClip();
    m_clipKnown = false;
}

cairo_t* NimbralOSXPDeviceContext::cairoContext() const {
    handOut();
    return m_cairo;
}

cairo_t* NimbralOSXPDeviceContext::syncedCairo() const {
    // Unlike cairoContext this keeps the known clip. Its users must therefore leave the context's
    // clip as they found it, or direct writes would go by an outdated box.
    syncClip();
    return m_cairo;
}

std::optional<WholePixelPicture> NimbralOSXPDeviceContext::pixels() const {
    // The known box goes along as it is, without building the clip in Cairo first. Fills between
    // many clip changes then need no rebuild at all.
    if (m_clipKnown)
        return WholePixelPicture::WithClip(m_cairo, m_knownClip);
    // Here Cairo's own clip is the source, so a pending one has to be built before it is looked
    // at.
    syncClip();
    return WholePixelPicture::Of(m_cairo);
}

void NimbralOSXPDeviceContext::clipToRect(int left, int top, int right, int bottom) {
    // The origin is added now, so moving it later does not move a clip that is already set.
    const ClipShape shape{ClipKind::Rectangle,
                          static_cast<double>(left + m_originX),
                          static_cast<double>(top + m_originY),
                          static_cast<double>(right + m_originX),
                          static_cast<double>(bottom + m_originY),
                          0.0};
    if (!m_clip)
        m_clip.emplace();
    // A rectangle narrows what is there, including an ellipse or a rounded box set before.
    m_clip->push_back(shape);
    applyClip();
}

void NimbralOSXPDeviceContext::clipToEllipse(int left, int top, int right, int bottom) {
    // Replaces the whole region, rectangles included, where clipToRect would add to it. To cut an
    // ellipse down further, call this first and clipToRect afterwards.
    m_clip = ClipRegion{{ClipKind::Ellipse, static_cast<double>(left + m_originX),
                         static_cast<double>(top + m_originY), static_cast<double>(right + m_originX),
                         static_cast<double>(bottom + m_originY), 0.0}};
    applyClip();
}

void NimbralOSXPDeviceContext::clipToRoundRect(int left, int top, int right, int bottom, int diameter) {
    // Replaces the region as well. The diameter is kept as given; addClipPath fits it to the box
    // when the clip is built.
    m_clip = ClipRegion{{ClipKind::RoundRectangle, static_cast<double>(left + m_originX),
                         static_cast<double>(top + m_originY), static_cast<double>(right + m_originX),
                         static_cast<double>(bottom + m_originY), static_cast<double>(diameter)}};
    applyClip();
}

void NimbralOSXPDeviceContext::clearClip() {
    // Entries saved by saveClip stay on the stack, so a later restoreClip can bring one of them
    // back.
    m_clip.reset();
    applyClip();
}

void NimbralOSXPDeviceContext::saveClip() {
    // Copies the shapes, or the fact that there are none, but not the transform they were set
    // under.
    m_clipStack.push_back(m_clip);
}

// A "none" entry leaves the clip that was set since the save; an unpaired restore does nothing.
void NimbralOSXPDeviceContext::restoreClip() {
    if (m_clipStack.empty())
        return;
    // Moved out before the pop, which destroys the stack's entry.
    std::optional<ClipRegion> saved = std::move(m_clipStack.back());
    m_clipStack.pop_back();
    if (!saved)
        return;
    m_clip = std::move(saved);
    // The shapes come back under the transform in force now, so restore the transform first when
    // it was changed after the save.
    applyClip();
}

// ---- the window's own surface

std::uintptr_t NimbralOSXPDeviceContext::acquireWindowDc() {
    // Without a window there is nothing to lock or to show, and the bound context itself is handed
    // out, possibly 0.
    if (!m_window) {
        handOut();
        return reinterpret_cast<std::uintptr_t>(m_cairo);
    }
    // A second call without a release finishes the first one, so the surface is not locked twice
    // and the earlier drawing is still shown.
    if (windowBound())
        releaseWindowDc();
    // SDL makes a new surface after the window has been resized, so it is fetched at each call and
    // not kept beyond the release.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    // Both formats keep red, green and blue where Cairo's RGB24 expects them. For any other the
    // answer is 0 and nothing is bound.
    if (!surface || !surface->format ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888))
        return 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return 0;
    // Cairo draws straight into SDL's pixels; nothing is copied. The surface must therefore stay
    // locked until releaseWindowDc has dropped the context.
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24,
                                            surface->w, surface->h, surface->pitch);
    bind(cairo_create(target));
    // The context holds its own reference, so after this the target goes when the context does.
    cairo_surface_destroy(target);
    m_windowSurface = surface;
    handOut();
    return reinterpret_cast<std::uintptr_t>(m_cairo);
}

void NimbralOSXPDeviceContext::releaseWindowDc() {
    syncClip();
    if (!windowBound())
        return;
    // The order counts. Held-back drawing goes into the pixels first; then the context is dropped,
    // as its pointer is good only while the surface is locked; then comes the unlock, and last the
    // update that brings the pixels to the window.
    cairo_surface_flush(cairo_get_target(m_cairo));
    bind(nullptr);
    if (SDL_MUSTLOCK(m_windowSurface))
        SDL_UnlockSurface(m_windowSurface);
    m_windowSurface = nullptr;
    SDL_UpdateWindowSurface(m_window);
}

// ---- text widths

int NimbralOSXPDeviceContext::textWidthAt(Style style, int fontIndex, const std::wstring& text, int count) {
    return DeviceContextText(*this).textWidthAt(std::move(style), fontIndex, text, count);
}

int NimbralOSXPDeviceContext::textWidth(Style style, const std::wstring& text, int count) {
    return DeviceContextText(*this).textWidth(std::move(style), text, count);
}

int NimbralOSXPDeviceContext::charsWidth(Style style, const wchar_t* characters, int count) {
    return DeviceContextText(*this).charsWidth(std::move(style), characters, count);
}

int NimbralOSXPDeviceContext::textWidthPlain(const std::wstring& text, int count) {
    return DeviceContextText(*this).textWidthPlain(text, count);
}

int NimbralOSXPDeviceContext::charsWidthPlain(const wchar_t* characters, int count) {
    return DeviceContextText(*this).charsWidthPlain(characters, count);
}

int NimbralOSXPDeviceContext::signedTextWidth(Style style, const std::wstring& text, int count) {
    return DeviceContextText(*this).signedTextWidth(std::move(style), text, count);
}

// ---- bands

// Rows darkening downwards, fastest down to two thirds of the band; a row whose colour would go below
// zero in any component is left undrawn.
void NimbralOSXPDeviceContext::fillShadedBand(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              int shadeRed, int shadeBlue, int shadeGreen) {
    const std::vector<int> shades = ShadedBandShades(top, bottom);
    for (std::size_t row = 0; row < shades.size(); ++row) {
        const int shade = shades[row];
        NimbralOSColor line{colour.m_red, colour.m_green, colour.m_blue, 0, false};
        // Just the value 1 darkens a component; any other leaves it. With red alone switched on, a
        // shade of 30 turns 200, 200, 200 into 170, 200, 200. Mind the parameters' order: red,
        // blue, green.
        if (shadeRed == 1)
            line.m_red = colour.m_red - shade;
        if (shadeGreen == 1)
            line.m_green = colour.m_green - shade;
        if (shadeBlue == 1)
            line.m_blue = colour.m_blue - shade;
        // Below zero Channel would wrap the value round, so that -1 came out as full 255 and a
        // bright line stood in the darkest rows.
        if (line.m_red >= 0 && line.m_green >= 0 && line.m_blue >= 0)
            drawLine(left, top + static_cast<int>(row), right, top + static_cast<int>(row), line);
    }
}

// Two grey halves, each darkening downwards. A band of one row has no half-height to divide by; it is
// taken as 1.
void NimbralOSXPDeviceContext::fillToolbarBand(int left, int top, int right, int bottom, NimbralOSColor) {
    const int half = std::max(1, (bottom - top) / 2);
    const int middle = (top + bottom) / 2;
    const bool fine = bottom - top > 60;
    const auto drawHalf = [&](int from, int to, int startLevel, int fall) {
        // Up to 60 rows the fall is divided in whole numbers: 40 rows give half = 20 and a step of
        // 33 / 20 = 1, so the upper half runs from 138 to 119. Higher bands use a fraction, but
        // the level is cut to a whole number after each row: at 80 rows the step of 0.825 leads
        // from 138 to 137 and then 136.
        const double step = fine ? static_cast<double>(fall) / half : static_cast<double>(fall / half);
        int level = startLevel;
        for (int y = from; y < to; ++y) {
            drawLine(left, y, right, y, Grey(level));
            level = static_cast<int>(level - step);
        }
    };
    // With an odd height the lower half gets the extra row: 41 rows are split into 20 and 21.
    drawHalf(top, middle, 138, 33);
    drawHalf(middle, bottom, 88, 30);
}

std::uintptr_t NimbralOSXPDeviceContext::nativeHandle(int which) {
    // 0 asks for the window and 1 for the Cairo context; other numbers answer 0. The context goes
    // through handOut, because the receiver may change its clip.
    if (which == 0)
        return reinterpret_cast<std::uintptr_t>(m_window);
    if (which == 1) {
        handOut();
        return reinterpret_cast<std::uintptr_t>(m_cairo);
    }
    return 0;
}

// ---- world transform

void NimbralOSXPDeviceContext::saveTransform() {
    syncClip();
    if (!m_cairo)
        return;
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cairo, &matrix);
    // A stack of its own for transforms. Pairing cairo_save with cairo_restore would also bring
    // back an older clip, line width and colour.
    m_transformStack.push_back(matrix);
}

void NimbralOSXPDeviceContext::setTransform(double xx, double yx, double xy, double yy, double x0,
                                            double y0) {
    // A pending clip is built before the transform changes; it is built under the transform noted
    // with it in any case.
    syncClip();
    if (!m_cairo)
        return;
    cairo_matrix_t matrix;
    // Replaces the present transform and is not multiplied with it: a point goes to (xx * x + xy *
    // y + x0, yx * x + yy * y + y0).
    cairo_matrix_init(&matrix, xx, yx, xy, yy, x0, y0);
    cairo_set_matrix(m_cairo, &matrix);
}

void NimbralOSXPDeviceContext::restoreTransform() {
    syncClip();
    // A restore without a matching save changes nothing.
    if (!m_cairo || m_transformStack.empty())
        return;
    cairo_set_matrix(m_cairo, &m_transformStack.back());
    m_transformStack.pop_back();
}

bool NimbralOSXPDeviceContext::saveAsPng(const std::string& path) const {
    syncClip();
    if (!m_cairo)
        return false;
    // Writes the whole target, whatever the clip. False covers a file that cannot be written as
    // well as a target that Cairo cannot turn into a picture.
    return cairo_surface_write_to_png(cairo_get_target(m_cairo), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
