/*
 * Draws a graph axis: line, tick marks, number labels, title and a bar marking the visible part of
 * a zoomed view. The base class holds the drawing sequence and the choice of label texts, and asks
 * the horizontal and vertical axes for positions, visible start and step, and print boxes. On
 * screen one call draws everything; for print, lines and texts are separate calls. Labels are made
 * from the visible range with the decimals its step needs, cut to the cell width and thinned out
 * along the horizontal axis. Both ways run origin() and refreshStep() before asking for positions.
 */
#include "GraphAxis.h"

#include "CoordinateMapping.h"
#include "DrawingContext.h"
#include "GraphAnnotationSettings.h"
#include "GraphKindTables.h"
#include "GraphPrintLayout.h"
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "NumberPrinting.h"
#include "OSMainAccess.h"
#include "ZendalDisplayFormatManager.h"

#include <algorithm>
#include <cmath>

namespace {

using Mapping = GraphAxis::Mapping;
using Rect = GraphAxis::Rect;

constexpr NimbralOSColor kLineColour{192, 192, 192, 0, false};
constexpr NimbralOSColor kTextColour{96, 96, 96, 0, false};
constexpr NimbralOSColor kBarColour{192, 192, 192, 128, false};
constexpr double kBarCorner = 12.0;
// On screen, a cell narrower than this gets no label; the line and the tick marks are still drawn.
constexpr std::int32_t kSmallestCell = 10;
// The least blank between two labels along the horizontal axis, in pixels.
constexpr std::int32_t kLabelGap = 6;
const wchar_t* const kFontName = L"Segoe UI Semibold";

double PxX(Mapping& m, double pixels) {
    return m.widthToWorld(pixels);
}

double PxY(Mapping& m, double pixels) {
    return m.heightToWorld(pixels);
}

SmartCountedPtr<NimbralOSTextStyle> AxisTextStyle(std::int32_t styleWord) {
    return OSMainAccess::current()->newTextStyle(kFontName, GraphFontSize(), styleWord);
}

Rect Box(double x0, double y0, double x1, double y1) {
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool TitleShown() {
    return gKvTestPtr && !IsCurrentTestRunning();
}

// True when the shortened label still holds every digit before the point (and before an exponent):
// a label that lost one would name another value.
bool KeepsWholeDigits(const std::wstring& original, const std::wstring& shortened) {
    // Counts the characters before the point: "12.5e3" gives 2 and "125" gives 3, because a search
    // that finds nothing returns the largest size and min then picks the length.
    const auto whole = [](const std::wstring& text) {
        const std::wstring mantissa = text.substr(0, text.find(L'e'));
        return std::min(mantissa.size(), mantissa.find_first_of(L".,"));
    };
    return whole(shortened) >= whole(original);
}

// Enough decimals to read the step of any axis in the unit shown.
constexpr int kPreciseDecimals = 9;

// The digits after the point of a label text; none for one in engineering notation.
int DecimalsOf(const std::wstring& text) {
    if (text.find(L'e') != std::wstring::npos)
        return 0;
    const std::size_t point = text.find_first_of(L".,");
    return point == std::wstring::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

} // namespace

// Takes one digit off the mantissa and keeps the exponent, so "12.5e3" becomes "12e3": the 5 goes,
// then the point left hanging. A text with no mantissa left comes back unchanged, which is how the
// loop in fittedLabel knows to stop.
std::wstring ShortenNumberText(const std::wstring& text) {
    if (text.empty())
        return text;
    const std::size_t exponentAt = text.find(L'e');
    std::wstring mantissa = text.substr(0, exponentAt);
    const std::wstring exponent = exponentAt == std::wstring::npos ? std::wstring() : text.substr(exponentAt);
    if (!mantissa.empty())
        mantissa.pop_back();
    if (!mantissa.empty() && (mantissa.back() == L'.' || mantissa.back() == L','))
        mantissa.pop_back();
    return mantissa + exponent;
}

GraphAxis::GraphAxis(std::int32_t axisIndex, const Vector3D& cornerA, const Vector3D& cornerB)
    : m_cornerA(cornerA), m_cornerB(cornerB), m_axisIndex(axisIndex) {}

GraphAxis::~GraphAxis() = default;

void GraphAxis::setCorners(const Vector3D& cornerA, const Vector3D& cornerB) {
    m_cornerA = cornerA;
    m_cornerB = cornerB;
}

std::int32_t GraphAxis::stepDecimals(Mapping& view) const {
    const double step = std::abs(visibleStep(view));
    if (!(step > 0.0) || !std::isfinite(step))
        return 0;
    // The step in the unit shown (which need not be the unit held), read off two precise texts.
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const double start = visibleStart(view);
    const std::wstring from = formats.formatByKind(start, m_quantityKind, {}, kPreciseDecimals);
    const std::wstring to = formats.formatByKind(start + step, m_quantityKind, {}, kPreciseDecimals);
    if (from.find(L'e') != std::wstring::npos || to.find(L'e') != std::wstring::npos)
        return 0;
    // With the texts 0.000000000 and 0.250000000 the shown step is 0.25, -log10 is about 0.6 and
    // one decimal results; a step of 20 gives a negative count, clamped to 0. The 1e-9 keeps a
    // step of 0.1 at one decimal when rounding lands just above 1.
    const double shownStep = std::abs(Vantrel::Units::ReadNumberText(to) - Vantrel::Units::ReadNumberText(from));
    if (!(shownStep > 0.0))
        return 0;
    // A digit worth at most one step keeps neighbours apart and each label within half a step.
    return std::clamp(static_cast<int>(std::ceil(-std::log10(shownStep) - 1e-9)), 0, kPreciseDecimals);
}

// Label k belongs to tick k - 1, so k = 0 is the start of the axis. With start 0, step 2.5 and
// m_sign -1, k = 3 stands for -7.5.
std::wstring GraphAxis::labelText(std::int32_t k, Mapping& view, std::int32_t needed) const {
    const double value = (visibleStart(view) + k * visibleStep(view)) * m_sign;
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    std::wstring text = formats.formatByKind(value, m_quantityKind);
    // The display format's own decimals are kept when they suffice; the second formatting is there
    // to add digits, and a text in engineering notation is left alone.
    if (needed > DecimalsOf(text) && text.find(L'e') == std::wstring::npos)
        text = formats.formatByKind(value, m_quantityKind, {}, needed);
    return text;
}

std::int32_t GraphAxis::cellWidthPixels(Mapping& mapping) {
    return static_cast<std::int32_t>(
        std::trunc(mapping.widthToScreen(labelX1(1, mapping) - labelX0(1, mapping))));
}

// Cuts the label one digit at a time until it is narrower than the cell. With keepValue the cut
// may stop early and the result still be too wide: "12.50" with one decimal needed goes to "12.5"
// and no further. labelStride and drawLabels deal with that.
std::wstring GraphAxis::fittedLabel(Context& context, std::int32_t k, Mapping& view, std::int32_t cellWidth,
                                    const SmartCountedPtr<NimbralOSTextStyle>& style, std::int32_t needed,
                                    bool keepValue) const {
    // Measured in the label's own font: the device's plain font is narrower, and the box cuts the rest.
    std::wstring text = labelText(k, view, needed);
    while (context.device().textWidth(style, text) >= cellWidth) {
        std::wstring shorter = ShortenNumberText(text);
        if (shorter == text)
            break;
        // Cut no further than the step allows (neighbouring labels would read alike), and never into the
        // whole digits (the label would name another value).
        if (keepValue && (DecimalsOf(shorter) < needed || !KeepsWholeDigits(text, shorter)))
            break;
        text = std::move(shorter);
    }
    return text;
}

// Finds how many ticks apart the labels must stand to fit side by side. Upright labels are
// stacked, so they are not thinned out.
std::int32_t GraphAxis::labelStride(Context& context, Mapping& view, std::int32_t cellWidth,
                                    const SmartCountedPtr<NimbralOSTextStyle>& style, std::int32_t needed) {
    if (orientation() == 2)
        return 1;
    const std::int32_t n = tickCount();
    for (const std::int32_t stride : {1, 2, 5}) {
        // With a cell of 40 pixels the room is 34, 74 and 194 for the strides 1, 2 and 5.
        const std::int32_t room = cellWidth * stride - kLabelGap;
        bool fits = true;
        for (std::int32_t k = 0; k <= n && fits; k += stride) {
            const std::wstring shown = fittedLabel(context, k, view, cellWidth * stride, style, needed);
            // Both tests are needed: fittedLabel may return a text that is too wide, and the whole
            // digits are compared with those of the uncut text.
            fits = context.device().textWidth(style, shown) <= room &&
                   KeepsWholeDigits(labelText(k, view, needed), shown);
        }
        if (fits)
            return stride;
    }
    return 10;
}

Rect GraphAxis::strideLabelBox(std::int32_t tick, std::int32_t stride, Mapping& mapping) {
    const Rect own = labelBox(tick, tick, mapping);
    if (stride == 1)
        return own;
    // The widening goes half to each side so the label stays centred on its tick: stride 5 with a
    // tick step of 2 adds 4 on the left and 4 on the right.
    const double extra = (stride - 1) * tickStep() / 2.0;
    return Box(labelX0(tick, mapping) - extra, labelY0(tick, mapping), labelX1(tick, mapping) + extra,
               labelY1(tick, mapping));
}

void GraphAxis::drawLabels(Context& context, Mapping& view, Mapping& mapping, std::int32_t cellWidth,
                           std::int32_t needed, bool print, double printOffset, double printScale) {
    const SmartCountedPtr<NimbralOSTextStyle> style = AxisTextStyle(0);
    const std::int32_t stride = labelStride(context, view, cellWidth, style, needed);
    for (std::int32_t i = -1; i < tickCount(); i += stride) {
        Rect box = strideLabelBox(i, stride, mapping);
        const std::wstring text = fittedLabel(context, i + 1, view, cellWidth * stride, style, needed);
        // An upright label that no cut may fit grows to the left, away from the plot, rather than lose
        // its leading digits to the box.
        const std::int32_t overflow = context.device().textWidth(style, text) - cellWidth + 1;
        // A text of 50 pixels in a cell of 43 overflows by 8, one more than the difference,
        // because a text has to be narrower than its box. Moving the left edge and widening by the
        // same amount leaves the right edge in place.
        if (orientation() == 2 && overflow > 0) {
            box.m_x -= PxX(mapping, overflow);
            box.m_width += PxX(mapping, overflow);
        }
        drawLabel(context, i, text, print ? printBox(box, printOffset, printScale) : box, print);
    }
}

// Draws the axis line; the tick marks are left to the callers. origin() and refreshStep() run
// first, so draw and drawLinesScaled call this before they ask for tick positions.
void GraphAxis::drawLineAndTicks(Context& context, Mapping& mapping) {
    origin();
    refreshStep();
    context.drawLine({lineX0(mapping), lineY0(mapping), 0.0}, {lineX1(mapping), lineY1(mapping), 0.0},
                     kLineColour, 1);
}

Rect GraphAxis::labelBox(std::int32_t first, std::int32_t last, Mapping& mapping) {
    return Box(labelX0(first, mapping), labelY0(first, mapping), labelX1(last, mapping),
               labelY1(first, mapping));
}

void GraphAxis::drawLabel(Context& context, std::int32_t tick, const std::wstring& text, const Rect& box,
                          bool print) {
    const SmartCountedPtr<NimbralOSTextStyle> style = AxisTextStyle(0);
    // The last tick carries the mark, and so does the axis start unless there is a zero offset.
    const bool mark = tick == tickCount() - 1 || (tick == -1 && !hasZeroOffset());
    // A load label without its direction mark is written as the display format writes it: the value
    // text would drop its "-", and a push axis would read as a pull one between its ends.
    if (!GraphIsLoadKind(m_quantityKind) || !mark) {
        context.drawTextFormatted(box, labelAlignment(), text, kTextColour, 1, style);
        return;
    }
    if (print)
        context.drawTextAligned(box, labelAlignment(), text, kTextColour, 1, style, m_quantityKind, mark);
    else
        context.drawTextWithIcon(box, labelAlignment(), text, kTextColour, 1, style, m_quantityKind, mark);
}

void GraphAxis::drawTitle(Context& context, const Rect& box) {
    const SmartCountedPtr<NimbralOSTextStyle> style = AxisTextStyle(orientation() == 2 ? 2 : 0);
    if (orientation() == 2)
        context.drawTextLeft(box, m_title, kTextColour, style);
    else
        context.drawTextCentred(box, m_title, kTextColour, style);
}

// m places things on the drawing, while view says which stretch of values is visible: the labels
// take their numbers from view and their boxes from m.
void GraphAxis::draw(Context& context, const Options&, Mapping& view) {
    Mapping& m = context.mapping();
    drawLineAndTicks(context, m);
    const std::int32_t n = tickCount();
    const std::int32_t cellWidth = cellWidthPixels(m);
    bool anyLong = false;
    const SmartCountedPtr<NimbralOSTextStyle> style = AxisTextStyle(0);
    const std::int32_t needed = cellWidth >= kSmallestCell ? stepDecimals(view) : 0;
    if (cellWidth >= kSmallestCell) {
        // Whether any label, cut as far as it goes, still shows more than one character.
        for (std::int32_t k = 0; k < n && !anyLong; ++k)
            anyLong = fittedLabel(context, k, view, cellWidth, style, needed, false).size() > 1;
        if (!anyLong) {
            // Labels this small cannot be read: three wide ones say where the view lies.
            const struct { std::int32_t value, first, last; } wide[] = {{0, 0, 2}, {3, 3, 6}, {7, 7, 9}};
            // The labels 0, 3 and 7 get boxes over the ticks 0 to 2, 3 to 6 and 7 to 9, which
            // gives them room where a single cell has too little.
            for (std::int32_t w = 0; w < 3; ++w)
                context.drawTextFormatted(labelBox(wide[w].first, wide[w].last, m), wideLabelAlignment(w),
                                          labelText(wide[w].value, view, needed), kTextColour, 1, style);
        }
    }
    for (std::int32_t i = -1; i < n; ++i)
        context.drawLine({tickX0(i, m), tickY0(i, m), 0.0}, {tickX1(i, m), tickY1(i, m), 0.0}, kLineColour,
                         1);
    if (anyLong)
        drawLabels(context, view, m, cellWidth, needed, false, 0.0, 1.0);
    // Without a test, or while it runs, the zoom bar is left out along with the title.
    if (!TitleShown())
        return;
    drawTitle(context, Box(titleX0(m), titleY0(m), titleX1(m), titleY1(m)));
    if (viewIsZoomed(view))
        context.fillRoundRect(Box(barX0(m, view), barY0(m, view), barX1(m, view), barY1(m, view)), kBarCorner,
                              kBarColour);
}

void GraphAxis::drawLinesScaled(Context& context, const Options&, Mapping&) {
    Mapping& m = context.mapping();
    drawLineAndTicks(context, m);
    for (std::int32_t i = -1; i < tickCount(); ++i)
        context.drawLine({tickX0(i, m), tickY0(i, m), 0.0}, {tickX1(i, m), tickY1(i, m), 0.0}, kLineColour,
                         1);
}

// Prints the texts apart from the lines. It does not go through drawLineAndTicks, so it runs
// origin() and refreshStep() itself.
void GraphAxis::drawTextsScaled(Context& context, const Options&, Mapping& mapping,
                                const GraphPrintLayout& layout) {
    Mapping& m = context.mapping();
    origin();
    refreshStep();
    const double scale = layout.scale;
    const double labelOffset = PxX(mapping, printOffsetPixels(false) * scale);
    const double titleOffset = PxX(mapping, printOffsetPixels(true) * scale);
    const std::int32_t cellWidth = cellWidthPixels(m);
    // A cell of one pixel is enough here, unlike on screen, and there are no three wide labels to
    // fall back on.
    if (cellWidth > 0)
        drawLabels(context, mapping, m, cellWidth, stepDecimals(mapping), true, labelOffset, scale);
    if (TitleShown())
        drawTitle(context, printBox(Box(titleX0(m), titleY0(m), titleX1(m), titleY1(m)), titleOffset, scale));
}

// ---- Horizontal axis

double HorizontalGraphAxis::lineX0(Mapping& m) const {
    return xMin() - PxX(m, 5);
}

double HorizontalGraphAxis::tickY0(std::int32_t, Mapping& m) {
    return yMin() - PxY(m, 5);
}

double HorizontalGraphAxis::tickY1(std::int32_t, Mapping& m) {
    return yMin() + PxY(m, 5);
}

double HorizontalGraphAxis::labelY0(std::int32_t, Mapping& m) {
    return yMin() - PxY(m, 7) - PxY(m, 14);
}

double HorizontalGraphAxis::labelY1(std::int32_t, Mapping& m) {
    return yMin() - PxY(m, 7);
}

double HorizontalGraphAxis::titleY0(Mapping& m) const {
    return yMin() - PxY(m, 10) - PxY(m, 3) - PxY(m, 14) - PxY(m, 14);
}

double HorizontalGraphAxis::titleY1(Mapping& m) const {
    return yMin() - PxY(m, 10) - PxY(m, 3) - PxY(m, 14);
}

double HorizontalGraphAxis::barX0(Mapping& m, Mapping& view) const {
    return std::max(view.m_worldRectangle.m_x, m.m_bounds.corner().x());
}

// The bar's length is the visible share of the axis: for an axis from 0 to 100 with 25 of 100 in
// view it is 25. Its end is clipped to the bounds.
double HorizontalGraphAxis::barX1(Mapping& m, Mapping& view) const {
    const double length = (xMax() - xMin()) * view.m_worldRectangle.m_width / view.m_bounds.sizeX();
    return std::min(barX0(m, view) + length, m.m_bounds.corner().x() + m.m_bounds.sizeX());
}

double HorizontalGraphAxis::barY0(Mapping& m, Mapping&) const {
    return yMin() - PxY(m, 10) - PxY(m, 3) - PxY(m, 14) - 2.0 * PxY(m, 14);
}

double HorizontalGraphAxis::barY1(Mapping& m, Mapping&) const {
    return yMin() - PxY(m, 10) - PxY(m, 3) - PxY(m, 14) - PxY(m, 14) - PxY(m, 1);
}

double HorizontalGraphAxis::visibleStart(Mapping& view) const {
    return view.m_worldRectangle.m_x;
}

double HorizontalGraphAxis::visibleStep(Mapping& view) const {
    return view.m_worldRectangle.m_width / tickCount();
}

bool HorizontalGraphAxis::viewIsZoomed(Mapping& view) const {
    return view.m_bounds.sizeX() > view.m_worldRectangle.m_width;
}

// Print scaling works across the axis: the box moves away from it and changes in height, while its
// place along x stays tied to the ticks.
Rect HorizontalGraphAxis::printBox(Rect box, double offset, double scale) const {
    box.m_y -= offset;
    box.m_height *= scale;
    return box;
}

// ---- Vertical axis

void VerticalGraphAxis::updateZeroOffset() {
    m_zeroOffset = 0.0;
    // Zero counts with the negative side, so a range that starts at exactly 0 goes on to the next
    // test and ends with an offset of 0.
    const auto side = [](double value) { return value > 0.0 ? 1 : -1; };
    if (side(yMin()) == side(yMax()))
        return;
    // Zero becomes the first label when it lies no more than one step above yMin. From -5 to 95
    // with ten ticks, -10 <= -5 holds and the offset is 5; from -20 to 80, -10 <= -20 fails and it
    // stays 0.
    if (-(yMax() - yMin()) / tickCount() <= yMin())
        m_zeroOffset = -yMin();
}

// Refreshes the offset before using it: the range -5 to 95 then has ten steps of 9.5 from zero up.
// visibleStart and visibleStep read the stored offset without refreshing it.
double VerticalGraphAxis::tickStep() {
    updateZeroOffset();
    return (yMax() - yMin() - m_zeroOffset) / tickCount();
}

double VerticalGraphAxis::lineY0(Mapping& m) const {
    return yMin() - PxY(m, 5);
}

double VerticalGraphAxis::tickX0(std::int32_t, Mapping& m) {
    return xMin() - PxX(m, 5);
}

double VerticalGraphAxis::tickX1(std::int32_t, Mapping& m) {
    return xMin() + PxX(m, 5);
}

double VerticalGraphAxis::labelX0(std::int32_t, Mapping& m) {
    return xMin() - PxX(m, 50);
}

double VerticalGraphAxis::labelX1(std::int32_t, Mapping& m) {
    return xMin() - PxX(m, 7);
}

double VerticalGraphAxis::titleX0(Mapping& m) const {
    return xMin() - PxX(m, 80);
}

double VerticalGraphAxis::titleX1(Mapping& m) const {
    return xMin() - PxX(m, 7);
}

double VerticalGraphAxis::barX0(Mapping& m, Mapping&) const {
    return xMin() - PxX(m, 80);
}

double VerticalGraphAxis::barX1(Mapping& m, Mapping&) const {
    return xMin() - PxX(m, 69);
}

double VerticalGraphAxis::barY0(Mapping& m, Mapping& view) const {
    return std::max(view.m_worldRectangle.m_y, m.m_bounds.corner().y());
}

double VerticalGraphAxis::barY1(Mapping& m, Mapping& view) const {
    const double length = (yMax() - yMin()) * view.m_worldRectangle.m_height / view.m_bounds.sizeY();
    return std::min(barY0(m, view) + length, m.m_bounds.corner().y() + m.m_bounds.sizeY());
}

// With the view starting at -5 and an offset of 5 the first label stands for 0.
double VerticalGraphAxis::visibleStart(Mapping& view) const {
    return view.m_worldRectangle.m_y + m_zeroOffset;
}

double VerticalGraphAxis::visibleStep(Mapping& view) const {
    return (view.m_worldRectangle.m_height - m_zeroOffset) / tickCount();
}

bool VerticalGraphAxis::viewIsZoomed(Mapping& view) const {
    return view.m_bounds.sizeY() > view.m_worldRectangle.m_height;
}

// The sideways counterpart of the horizontal axis: the box moves left and its width is scaled,
// while its place along y is kept.
Rect VerticalGraphAxis::printBox(Rect box, double offset, double scale) const {
    box.m_x -= offset;
    box.m_width *= scale;
    return box;
}
