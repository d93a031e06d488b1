/*
 * Turns drawing requests in fractional coordinates into whole-pixel calls on m_dc, the only state
 * the methods share. Rectangles pass through BoxOf, and points and lengths, apart from the dot,
 * through Pixel before they reach the device. Some shapes are built here from simpler ones: wide
 * lines from two triangles, dashes from short arcs that end in drawArc, shaded and gradient fills
 * from one line per row, and wrapped text from measured words.
 */
#include "DeviceContextWin32GDIPlus.h"

#include "NimbralOSDeviceContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::OSIndependence::XP2 {

namespace {

// Thirty dashes of 6 degrees, each followed by a gap of the same size, make 30 * 12 = 360 degrees,
// so the pattern closes evenly. Change one of the two constants only together with the other.
constexpr int kDashedCircleArcs = 30;
constexpr double kDashedCircleArc = 6.0;
constexpr int kDefaultSegment = 10;
constexpr int kMarkerRadius = 3;

int Pixel(double value) {
    return static_cast<int>(std::lround(value));
}

struct PixelBox {
    int left, top, right, bottom;
};

// Rounds the far edges themselves, not the width and height, so that rectangles sharing an edge
// also meet in pixels. With x 0.4 and width 1.2 the box runs from 0 to 2, although the width alone
// would round to 1.
PixelBox BoxOf(const DeviceContext::Rect& rect) {
    return {Pixel(rect.m_x), Pixel(rect.m_y), Pixel(rect.m_x + rect.m_width),
            Pixel(rect.m_y + rect.m_height)};
}

// The colour darkened by `amount` in the components the flags name; false when one would go negative.
bool Shaded(NimbralOSColor colour, int amount, int flags, NimbralOSColor& out) {
    // Bits 1, 2 and 4 select red, green and blue; when none of them is set, all three are
    // darkened.
    const int chosen = flags & 7 ? flags : 7;
    out = colour;
    if (chosen & 1)
        out.m_red -= amount;
    if (chosen & 2)
        out.m_green -= amount;
    if (chosen & 4)
        out.m_blue -= amount;
    // out already holds the darkened values when the result is false, so callers must use it only
    // on true.
    return out.m_red >= 0 && out.m_green >= 0 && out.m_blue >= 0;
}

int Blend(int from, int to, double t) {
    return static_cast<int>(std::lround(from + (to - from) * t));
}

// Runs of spaces and tabs yield no empty words, but each newline is kept as an entry of its own.
// Two newlines in a row thus give two entries, which drawTextWrapped turns into a blank line.
std::vector<std::wstring> Words(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (const wchar_t unit : text) {
        if (unit == L' ' || unit == L'\n' || unit == L'\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
            if (unit == L'\n')
                words.emplace_back(L"\n");
            continue;
        }
        word += unit;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

} // namespace

// ---- points, lines and outlines

void DeviceContextWin32GDIPlus::fillDot(Point point, NimbralOSColor colour) {
    // Truncates towards zero where the other point operations round: 2.7 lands on pixel 2 here and
    // on 3 in fillMarker.
    m_dc.setPixel(static_cast<int>(point.m_x), static_cast<int>(point.m_y), colour);
}

void DeviceContextWin32GDIPlus::fillMarker(Point point, NimbralOSColor colour) {
    m_dc.fillCircleSmooth(Pixel(point.m_x), Pixel(point.m_y), kMarkerRadius, colour);
}

// Sets every second pixel. The longer axis gives the number of steps, and the parity of step plus
// phase picks the pixels. From (0, 0) to (4, 2), phase 0 sets (0, 0), (2, 1) and (4, 2), while
// phase 1 sets (1, 1) and (3, 2).
void DeviceContextWin32GDIPlus::drawPatternLine(Point from, Point to, int phase, NimbralOSColor colour) {
    if (colour.m_none)
        return;
    const int x1 = Pixel(from.m_x);
    const int y1 = Pixel(from.m_y);
    const int steps = std::max(std::abs(Pixel(to.m_x) - x1), std::abs(Pixel(to.m_y) - y1));
    for (int step = 0; step <= steps; ++step) {
        if (((step + phase) & 1) != 0)
            continue;
        // With both ends on one pixel steps is 0, so the division is avoided; that pixel is set
        // only when phase is even.
        const double t = steps == 0 ? 0.0 : static_cast<double>(step) / steps;
        m_dc.setPixel(Pixel(from.m_x + (to.m_x - from.m_x) * t), Pixel(from.m_y + (to.m_y - from.m_y) * t),
                      colour);
    }
}

void DeviceContextWin32GDIPlus::drawLine(Point from, Point to, NimbralOSColor colour, int penWidth) {
    if (penWidth <= 1) {
        m_dc.drawLine(Pixel(from.m_x), Pixel(from.m_y), Pixel(to.m_x), Pixel(to.m_y), colour);
        return;
    }
    // A wide line is the quadrilateral around it, filled as two triangles.
    const double dx = to.m_x - from.m_x;
    const double dy = to.m_y - from.m_y;
    const double length = std::hypot(dx, dy);
    // A line without length has no direction, and dividing by it would give NaN corners, so a wide
    // one draws nothing.
    if (length == 0.0)
        return;
    const double half = penWidth / 2.0;
    // (nx, ny) is the line's normal, half the pen width long. For (0, 0) to (10, 0) with width 4
    // it is (0, 2), giving the corners (0, 2), (10, 2), (10, -2) and (0, -2).
    const double nx = -dy / length * half;
    const double ny = dx / length * half;
    const Point a{from.m_x + nx, from.m_y + ny};
    const Point b{to.m_x + nx, to.m_y + ny};
    const Point c{to.m_x - nx, to.m_y - ny};
    const Point d{from.m_x - nx, from.m_y - ny};
    fillTriangle(a, b, c, colour);
    fillTriangle(a, c, d, colour);
}

void DeviceContextWin32GDIPlus::drawDashedLine(Point from, Point to, NimbralOSColor colour) {
    m_dc.drawDashedLineSmooth(Pixel(from.m_x), Pixel(from.m_y), Pixel(to.m_x), Pixel(to.m_y), colour);
}

void DeviceContextWin32GDIPlus::drawRectOutline(Rect rect, NimbralOSColor colour, int penWidth) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawRoundRectSmooth(box.left, box.top, box.right, box.bottom, 0, colour, penWidth);
}

void DeviceContextWin32GDIPlus::drawRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawRoundRectSmooth(box.left, box.top, box.right, box.bottom, Pixel(cornerDiameter), colour, 1);
}

// ---- circles and arcs

void DeviceContextWin32GDIPlus::drawDashedCircle(Point centre, double radius, int phase, int,
                                                 NimbralOSColor colour, int) {
    // 60 degrees is five whole periods of dash and gap, so the remainder leaves the pattern
    // unchanged: phase 65 starts at 5, with dashes from 5 to 11, 17 to 23 and so on.
    const double first = phase % 60;
    for (int arc = 0; arc < kDashedCircleArcs; ++arc) {
        const double start = first + arc * 2.0 * kDashedCircleArc;
        drawArc(centre, radius, start, start + kDashedCircleArc, colour, 0);
    }
}

void DeviceContextWin32GDIPlus::drawCircle(Point centre, double radius, NimbralOSColor colour, int dashed) {
    // Larger circles are left out, dashed or not; a radius of exactly kLargestRadius is still
    // drawn.
    if (radius > kLargestRadius)
        return;
    if (dashed == 1) {
        drawDashedCircle(centre, radius, 0, kDefaultSegment, colour, 0);
        return;
    }
    m_dc.drawCircleSmooth(Pixel(centre.m_x), Pixel(centre.m_y), Pixel(radius), colour);
}

void DeviceContextWin32GDIPlus::drawDashedArc(Point centre, double radius, double start, double end,
                                              int phase, int segment, NimbralOSColor colour, int) {
    const double dash = segment > 0 ? segment : kDefaultSegment;
    const double low = std::min(start, end);
    const double high = std::max(start, end);
    const double period = 2.0 * dash;
    // The double fmod brings negative phases into range too, from 0 up to but not including
    // period: with period 20, a phase of -5 becomes 15.
    const double offset = std::fmod(std::fmod(static_cast<double>(phase), period) + period, period);
    // Starting one period before low catches a dash that begins earlier and reaches into the arc.
    // For 0 to 50 with dashes of 10 and phase 15, from starts at -5 and the clipped dashes are 0
    // to 5, 15 to 25 and 35 to 45.
    for (double from = low - period + offset; from < high; from += period) {
        const double dashStart = std::max(from, low);
        const double dashEnd = std::min(from + dash, high);
        // A dash lying wholly before low is dropped. The final 0 keeps drawArc from coming back
        // here.
        if (dashEnd > dashStart)
            drawArc(centre, radius, dashStart, dashEnd, colour, 0);
    }
}

void DeviceContextWin32GDIPlus::drawArc(Point centre, double radius, double start, double end,
                                        NimbralOSColor colour, int dashed) {
    if (dashed == 1) {
        drawDashedArc(centre, radius, start, end, 0, kDefaultSegment, colour, 0);
        return;
    }
    const double low = std::min(start, end);
    const double high = std::max(start, end);
    int from = Pixel(low);
    int to = Pixel(high);
    // The span is tested on the unrounded angles, before the rounded ends are compared. A tiny arc
    // such as 10.2 to 10.4 rounds to 10 and 10, which the device would take for a whole ellipse,
    // so it is skipped.
    if (high - low >= 360.0)
        to = from; // equal ends draw the whole ellipse
    else if (from == to)
        return;
    // The device draws clockwise on the screen from the first angle to the second.
    m_dc.drawArc(Pixel(centre.m_x - radius), Pixel(centre.m_y - radius), Pixel(centre.m_x + radius),
                 Pixel(centre.m_y + radius), from, to, colour);
}

// ---- fills

void DeviceContextWin32GDIPlus::fillTriangle(Point a, Point b, Point c, NimbralOSColor colour) {
    m_dc.fillTriangle(Pixel(a.m_x), Pixel(a.m_y), Pixel(b.m_x), Pixel(b.m_y), Pixel(c.m_x), Pixel(c.m_y),
                      colour);
}

void DeviceContextWin32GDIPlus::fillCircle(Point centre, double radius, NimbralOSColor colour) {
    m_dc.fillCircleSmooth(Pixel(centre.m_x), Pixel(centre.m_y), Pixel(radius), colour);
}

void DeviceContextWin32GDIPlus::fillRect(Rect rect, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    m_dc.fillRect(box.left, box.top, box.right, box.bottom, colour);
}

void DeviceContextWin32GDIPlus::fillRoundRect(Rect rect, double cornerDiameter, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    m_dc.fillRoundRectSmooth(box.left, box.top, box.right, box.bottom, Pixel(cornerDiameter), colour);
}

// Darkens each row by its distance from the top times shadeFactor. Rows in which a component would
// fall below zero stay undrawn: red 100 with a factor of 2 reaches 0 at row 50, and row 51 on is
// skipped.
void DeviceContextWin32GDIPlus::fillShadedRect(Rect rect, double shadeFactor, NimbralOSColor colour,
                                               int flags) {
    const PixelBox box = BoxOf(rect);
    for (int y = box.top; y < box.bottom; ++y) {
        NimbralOSColor row;
        if (Shaded(colour, Pixel((y - box.top) * shadeFactor), flags, row))
            m_dc.drawLine(box.left, y, box.right, y, row);
    }
}

void DeviceContextWin32GDIPlus::fillRadialGradient(Point centre, double radius, NimbralOSColor centreColour,
                                                   NimbralOSColor surroundColour, double focusScale) {
    // A rounded rectangle whose corners are as wide as the box is the ellipse.
    const int left = Pixel(centre.m_x - radius);
    const int top = Pixel(centre.m_y - radius);
    const int right = Pixel(centre.m_x + radius);
    const int bottom = Pixel(centre.m_y + radius);
    // The corner size comes from the rounded edges, so it matches the pixel width: centre 10 and
    // radius 2.3 give 8 to 12 and thus 4, while the rounded diameter would be 5.
    m_dc.fillRoundRectGradient(left, top, right, bottom, right - left, surroundColour, centreColour,
                               focusScale);
}

void DeviceContextWin32GDIPlus::fillGradientBox(Rect rect, NimbralOSColor top, NimbralOSColor bottom,
                                                NimbralOSColor outline) {
    const PixelBox box = BoxOf(rect);
    const int rows = box.bottom - box.top;
    for (int y = box.top; y < box.bottom; ++y) {
        // Dividing by rows - 1 puts the bottom colour exactly on the last row: five rows from 0 to
        // 100 get 0, 25, 50, 75 and 100. A single row takes the top colour.
        const double t = rows > 1 ? static_cast<double>(y - box.top) / (rows - 1) : 0.0;
        const NimbralOSColor row{Blend(top.m_red, bottom.m_red, t), Blend(top.m_green, bottom.m_green, t),
                                 Blend(top.m_blue, bottom.m_blue, t), top.m_transparency, top.m_none};
        m_dc.drawLine(box.left, y, box.right, y, row);
    }
    m_dc.drawFrame(box.left, box.top, box.right, box.bottom, outline);
}

// ---- text

int DeviceContextWin32GDIPlus::textWidth(std::wstring text, int count) {
    return m_dc.textWidthPlain(text, count);
}

void DeviceContextWin32GDIPlus::drawTextWithIcon(Rect rect, int fieldKind, std::wstring text,
                                                 NimbralOSColor colour, int iconAtLeft, Style style, int,
                                                 int) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawSignedText(box.left, box.top, box.right, box.bottom, colour, text, style, fieldKind,
                        iconAtLeft != 0);
}

// An alignment that is neither centre nor right falls back to left, and only a shrink value of
// exactly 1 chooses the shrinking calls, so 2 behaves like 0.
void DeviceContextWin32GDIPlus::drawTextAligned(Rect rect, int alignment, std::wstring text,
                                                NimbralOSColor colour, int shrink, Style style, int, int) {
    const PixelBox box = BoxOf(rect);
    if (alignment == kAlignCentre) {
        if (shrink == 1)
            m_dc.drawTextFittedCentred(box.left, box.top, box.right, box.bottom, colour, text, style);
        else
            m_dc.drawTextCentred(box.left, box.top, box.right, box.bottom, colour, text, style);
    } else if (alignment == kAlignRight) {
        if (shrink == 1)
            m_dc.drawTextShrunkRight(box.left, box.top, box.right, box.bottom, colour, text, style);
        else
            m_dc.drawTextRight(box.left, box.top, box.right, box.bottom, colour, text, style);
    } else if (shrink == 1) {
        m_dc.drawTextShrunk(box.left, box.top, box.right, box.bottom, colour, text, style);
    } else {
        m_dc.drawTextLeft(box.left, box.top, box.right, box.bottom, colour, text, style);
    }
}

void DeviceContextWin32GDIPlus::drawTextFormatted(Rect rect, int format, std::wstring text,
                                                  NimbralOSColor colour, int leftAligned, Style style) {
    const PixelBox box = BoxOf(rect);
    if (format == kFormatWrapped)
        m_dc.drawTextWrapped(box.left, box.top, box.right, box.bottom, colour, text, style, leftAligned == 1);
    else if (format == kFormatBlock)
        m_dc.drawTextBlock(box.left, box.top, box.right, box.bottom, colour, text, style);
    else
        m_dc.drawText(box.left, box.top, box.right, box.bottom, colour, text, style);
}

void DeviceContextWin32GDIPlus::drawTextLeftPlain(Rect rect, std::wstring text, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawTextPlain(box.left, box.top, box.right, box.bottom, colour, text);
}

void DeviceContextWin32GDIPlus::drawTextCentred(Rect rect, std::wstring text, NimbralOSColor colour,
                                                Style style) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawTextCentred(box.left, box.top, box.right, box.bottom, colour, text, style);
}

void DeviceContextWin32GDIPlus::drawTextCentredPlain(Rect rect, std::wstring text, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    const int width = m_dc.textWidthPlain(text, static_cast<int>(text.size()));
    // Text wider than the box would get a negative shift, so it starts at the left edge: in a box
    // from 100 to 200 a width of 40 starts at 130, a width of 140 at 100.
    const int left = box.left + std::max(0, (box.right - box.left - width) / 2);
    m_dc.drawTextPlain(left, box.top, box.right, box.bottom, colour, text);
}

void DeviceContextWin32GDIPlus::drawTextRight(Rect rect, std::wstring text, NimbralOSColor colour,
                                              Style style) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawTextRight(box.left, box.top, box.right, box.bottom, colour, text, style);
}

void DeviceContextWin32GDIPlus::drawTextRightPlain(Rect rect, std::wstring text, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    const int width = m_dc.textWidthPlain(text, static_cast<int>(text.size()));
    const int left = std::max(box.left, box.right - width);
    m_dc.drawTextPlain(left, box.top, box.right, box.bottom, colour, text);
}

void DeviceContextWin32GDIPlus::drawTextLeft(Rect rect, std::wstring text, NimbralOSColor colour,
                                             Style style) {
    const PixelBox box = BoxOf(rect);
    m_dc.drawTextLeft(box.left, box.top, box.right, box.bottom, colour, text, style);
}

// Fills each line with as many words as fit, measuring before a word is added. Words are rejoined
// with one space, and a word wider than the box gets its own line without being broken.
void DeviceContextWin32GDIPlus::drawTextWrapped(Rect rect, std::wstring text, NimbralOSColor colour) {
    const PixelBox box = BoxOf(rect);
    const int width = box.right - box.left;
    int top = box.top;
    std::wstring line;
    const auto flush = [&] {
        // A line is drawn only if its full height fits: a box 40 high shows lines at 0 and 15 but
        // none at 30. top moves on even for an empty line, which keeps the space of blank lines.
        if (top + kPlainLineHeight <= box.bottom && !line.empty())
            m_dc.drawTextPlain(box.left, top, box.right, top + kPlainLineHeight, colour, line);
        top += kPlainLineHeight;
        line.clear();
    };
    for (const std::wstring& word : Words(text)) {
        if (word == L"\n") {
            flush();
            continue;
        }
        const std::wstring longer = line.empty() ? word : line + L" " + word;
        if (!line.empty() && m_dc.textWidthPlain(longer, static_cast<int>(longer.size())) > width) {
            flush();
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line has nothing after it that would flush it.
    if (!line.empty())
        flush();
}

// ---- pictures

void DeviceContextWin32GDIPlus::drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int width,
                                         int height) {
    m_dc.drawIcon(icon, x, y, width, height);
}

void DeviceContextWin32GDIPlus::drawBitmap(const SmartCountedPtr<NimbralOSImage>& image, int x, int y,
                                           int width, int height) {
    m_dc.drawImage(image, x, y, width, height, false);
}

} // namespace Vantrel::OSIndependence::XP2
