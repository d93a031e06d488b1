/*
 * Draws what an annotation shows on the graph: axis tabs with their lines, the information box,
 * the fading value label and the markup text's box. The current pass code in m_drawPass picks the
 * part that is painted, so the same method is called once per pass and lines, frames and texts
 * land in separate layers. Sizes are fixed in pixels, then turned back into world rectangles that
 * are stored or returned. The box must be placed first, because the methods that paint it read the
 * stored m_boxRect and use their anchor only for the leader.
 */
#include "GraphAnnotation.h"

#include "GraphAnnotationSettings.h"
#include "GraphKindTables.h"
#include "LargestFittingSize.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "ZendalDisplayFormatManager.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = GraphAnnotation::Point;
using Rect = GraphAnnotation::Rect;
using Device = Vantrel::OSIndependence::XP2::DeviceContext;
using Style = Device::Style;

// Tolerance for recognising the unset value, so that a tiny rounding difference does not turn it
// into a real position.
constexpr double kNear = 5e-8;
constexpr int kBoxCorner = 16;
constexpr int kShadowOffset = 3;
// An unpinned box has its centre this many pixels to the left of its anchor and as many above it,
// which leaves the marked place visible.
constexpr double kBoxOffsetPixels = 90.0;
constexpr double kLabelOffsetPixels = 80.0;
constexpr double kLabelHalfHeight = 20.0;
constexpr int kLockIcon = 245;
constexpr int kTextRowPixels = 20;
const wchar_t* const kFontName = L"Segoe UI Semibold";

// The fourth number of a colour is its transparency, where 0 is opaque and 255 invisible; the
// fifth is the none flag.
constexpr ColorValue kBlack{0, 0, 0, 0, false};
constexpr ColorValue kRed{255, 0, 0, 0, false};
constexpr ColorValue kOrange{255, 126, 0, 0, false};
constexpr ColorValue kBlue{0, 0, 255, 0, false};
constexpr ColorValue kGrey{128, 128, 128, 0, false};
constexpr ColorValue kShadow{64, 64, 64, 0, false};
constexpr ColorValue kWhite{255, 255, 255, 0, false};
constexpr ColorValue kTabFill{255, 255, 255, 76, false};
constexpr ColorValue kCream{255, 245, 214, 0, false};
constexpr ColorValue kSelectedBlue{176, 196, 222, 0, false};
constexpr ColorValue kLockedGrey{240, 240, 240, 0, false};
constexpr ColorValue kPinRed{255, 64, 64, 0, false};

// A NaN fails the comparison and therefore counts as set.
bool IsUnset(double value) {
    return std::fabs(value - kUnsetValue) <= kNear;
}

// Rectangles reach the device on whole pixels.
Rect WholePixels(const Rect& rect) {
    // The edges are truncated, not the width, so rectangles that share an edge still meet. With
    // left 10.6 and width 5.6 the edges become 10 and 16 and the width 6, where truncating the
    // width itself would give 5.
    const double left = std::trunc(rect.m_x);
    const double top = std::trunc(rect.m_y);
    return {left, top, std::trunc(rect.m_x + rect.m_width) - left, std::trunc(rect.m_y + rect.m_height) - top};
}

Rect Offset(const Rect& rect, double dx, double dy) {
    return {rect.m_x + dx, rect.m_y + dy, rect.m_width, rect.m_height};
}

double Right(const Rect& rect) {
    return rect.m_x + rect.m_width;
}

// The bottom of a pixel rectangle, the top of a world one.
double FarY(const Rect& rect) {
    return rect.m_y + rect.m_height;
}

// The flag byte of a caller's colour is not its none flag: the drawing here ignores it.
ColorValue Drawn(ColorValue colour) {
    colour.m_none = false;
    return colour;
}

// A text style made for each text drawn; empty without a main object that makes them.
Style TextStyle(int size) {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    return osMain ? osMain->newTextStyle(kFontName, size, 0) : Style();
}

Point ToPoint(const Vector3D& world) {
    return {world.x(), world.y()};
}

// The world rectangle spanned by two pixel points.
Rect WorldRect(GraphAnnotation::Mapping& mapping, Point first, Point second) {
    // Pixel y runs down and world y up, so the upper pixel corner has the larger world y. Callers
    // read m_y as the lower edge, which relies on the two-corner constructor putting the corners
    // in order.
    return Rect(ToPoint(mapping.pointToWorld(first)), ToPoint(mapping.pointToWorld(second)));
}

// The pixel rectangle of a world rectangle, on whole pixels.
Rect ScreenRect(GraphAnnotation::Mapping& mapping, const Rect& world) {
    const Point first = mapping.planarPointToScreen(world.m_x, world.m_y);
    const Point second = mapping.planarPointToScreen(Right(world), world.m_y + world.m_height);
    return WholePixels(Rect(first, second));
}

ColorValue WithTransparency(ColorValue colour, std::int32_t transparency) {
    colour.m_transparency = transparency;
    return colour;
}

// A label ends a quarter of the font size before its value.
constexpr int kLabelGapDivisor = 4;
// A long label's second style shrinks to this part of its size (its first letter keeping its gain) before
// its end is cut: smaller still it is no longer read.
constexpr double kSmallestLabelPart = 0.6;
// drawValueText draws a quantity of this kind as it stands, with no sign mark.
constexpr std::int32_t kKindWithoutSignMark = 23;

// The width drawTwoStyleText gives the text: its first character, a pixel, and the rest in the second style.
int TwoStyleWidth(Device& device, const std::wstring& text, const Style& first, const Style& rest) {
    if (text.empty())
        return 0;
    const int head = device.textWidth(first, text.substr(0, 1));
    // The extra pixel separates the two styles, so a text of one character does not get it. The
    // sum has to match what the device draws, or a label judged to fit would run into its value.
    return text.size() < 2 ? head : head + 1 + device.textWidth(rest, text.substr(1));
}

// The value as drawn right-aligned: with a sign mark, the number without its sign and the mark before it,
// never wider than the font's size stepped down to eights, and a pixel.
int ValueWidth(Device& device, const std::wstring& value, const Style& style, bool signMark,
               std::int32_t quantityKind) {
    if (!signMark || quantityKind == kKindWithoutSignMark || value.empty())
        return device.textWidth(style, value);
    // The mark takes the place of a leading sign, so that character is not measured.
    const bool signed_ = value[0] == L'-' || value[0] == L'+';
    // The integer division steps the mark down to a multiple of eight: font size 20 gives 20 / 8 *
    // 8 = 16, plus one pixel of gap. The style must not be empty here; the caller checks that.
    return device.textWidth(style, signed_ ? value.substr(1) : value) + style->fontSize() / 8 * 8 + 1;
}

// The label as it will be drawn, together with the styles it was measured in, so that measuring
// and drawing cannot disagree.
struct FittedLabel {
    std::wstring text;
    Style first;
    Style rest;
};

// The label in the row's styles when it fits the room; else both sizes smaller together, down to the
// floor; else cut at its end with an ellipsis (nothing when not even its first letter fits).
FittedLabel FitLabel(Device& device, const std::wstring& label, int room, const Style& first,
                     const Style& rest) {
    if (TwoStyleWidth(device, label, first, rest) <= room)
        return {label, first, rest};
    const int restSize = rest->fontSize();
    // The lead of the first letter stays constant while both sizes shrink. With sizes 20 and 16
    // the gain is 4, so a rest size of 12 goes with a first letter of 16.
    const int gain = first->fontSize() - restSize;
    // Adding 0.5 rounds to the nearest size: a rest size of 16 gives 9.6 + 0.5, cut to 10. The
    // minimum keeps the floor from rising above the starting size.
    const int smallest = std::min(restSize, static_cast<int>(restSize * kSmallestLabelPart + 0.5));
    // The search starts one size below the row's own, since that size has just proved too wide.
    // Each size tried is measured with its own styles, because text widths do not scale exactly
    // with the font size.
    const ShrunkText shrunk =
        ShrinkThenCut(label, restSize - 1, smallest, room, [&](const std::wstring& text, int size) {
            return TwoStyleWidth(device, text, TextStyle(size + gain), TextStyle(size));
        });
    return {shrunk.text, TextStyle(shrunk.size + gain), TextStyle(shrunk.size)};
}

} // namespace

// ---- position markers

void GraphAnnotation::axisTabRect(std::int32_t anchorKind, double x, double y, Point& worldPoint,
                                  Point& screenPoint, Rect& tabRect, Mapping& mapping) {
    const Rect& world = mapping.m_worldRectangle;
    Point first;
    Point second;
    // Kind 5 puts the tab to the left of the view's left edge, 40 pixels wide and centred on y.
    // Any other kind hangs it below the bottom edge, 40 pixels high and centred on x.
    if (anchorKind == kAnchorByY) {
        worldPoint = {world.m_x, y};
        screenPoint = mapping.planarPointToScreen(worldPoint.m_x, worldPoint.m_y);
        first = {screenPoint.m_x - 40.0, screenPoint.m_y - 10.0};
        second = {screenPoint.m_x, screenPoint.m_y + 10.0};
    } else {
        worldPoint = {x, world.m_y};
        screenPoint = mapping.planarPointToScreen(worldPoint.m_x, worldPoint.m_y);
        first = {screenPoint.m_x - 10.0, screenPoint.m_y};
        second = {screenPoint.m_x + 10.0, screenPoint.m_y + 40.0};
    }
    // The tab keeps its pixel size, so its world rectangle changes with the zoom and must be
    // worked out again for each mapping.
    tabRect = WorldRect(mapping, first, second);
}

void GraphAnnotation::drawPositionMarker(std::int32_t role, Context& context, std::int32_t anchorKind, double x,
                                         double y, Point& worldPoint, Point& screenPoint, Rect& tabRect,
                                         ColorValue lineColour, std::int32_t lineStyle) {
    Mapping& mapping = context.mapping();
    const Rect& world = mapping.m_worldRectangle;
    // Roles 0 and 1 depend on whether the scope index was found; the unset checks below can still
    // turn a resolved position into an unresolved one.
    bool resolved = role == 0 ? hasScopeStartIndex() : role == 1 ? hasScopeEndIndex() : true;
    const bool tinted = (role == 0 && (m_editFlags & kFlagStartTabTinted) != 0) ||
                        (role == 1 && (m_editFlags & kFlagEndTabTinted) != 0);
    // The line runs from the axis to the position, so moving the position to the far edge
    // stretches the line across the whole view. The coordinate that belongs to the anchor kind
    // stays as it is.
    if (drawsFullSpanLines()) {
        if (anchorKind == kAnchorByY)
            x = Right(world);
        else if (anchorKind == kAnchorByX)
            y = world.m_y + world.m_height;
    }
    // An unset x goes to the right edge. An unresolved kind 5 position also goes there, so its
    // dashed line crosses the view at the wanted height although no place on the curve was found.
    if (IsUnset(x) || (anchorKind == kAnchorByY && !resolved)) {
        x = Right(world);
        resolved = false;
    }
    if (IsUnset(y)) {
        y = world.m_y + world.m_height;
        resolved = false;
    }
    // This must follow both unset checks, since either may have cleared the flag. An unresolved
    // vertical line then reaches the top of the view.
    if (anchorKind == kAnchorByX && !resolved)
        y = world.m_y + world.m_height;

    const ColorValue fill = tinted ? kCream : kTabFill;
    // Dragging either range end turns the outlines of resolved tabs blue; red for an unresolved
    // position overrides that.
    ColorValue outline = (m_editState == kEditStart || m_editState == kEditEnd) ? kBlue : kBlack;
    if (!resolved)
        outline = kRed;

    // The points handed back are the substituted ones, not the caller's x and y. They and the tab
    // rectangle are filled in whatever the pass, even when nothing is painted.
    worldPoint = {x, y};
    screenPoint = mapping.planarPointToScreen(x, y);
    Point axisWorld;
    Point axis;
    axisTabRect(anchorKind, x, y, axisWorld, axis, tabRect, mapping);
    Device& device = context.device();

    if (m_drawPass == 10) {
        // Unresolved is always dashed; resolved by the style, kind 5 keeping its dash with style 2.
        enum class Line { None, Solid, Dashed };
        Line line = Line::Dashed;
        if (resolved) {
            // Style 0 is solid and style 1 dashed. Style 2 is dashed for kind 5 and draws no line
            // for the others; any other style, such as -1, draws none.
            if (lineStyle == 0)
                line = Line::Solid;
            else if (lineStyle == 1 || (lineStyle == 2 && anchorKind == kAnchorByY))
                line = Line::Dashed;
            else
                line = Line::None;
        }
        const ColorValue colour = resolved ? Drawn(lineColour) : kRed;
        if (line == Line::Solid)
            device.drawLine(screenPoint, axis, colour, 1);
        else if (line == Line::Dashed)
            device.drawDashedLine(screenPoint, axis, colour);
    }
    if (m_drawPass == 15) {
        const double ax = axis.m_x;
        const double ay = axis.m_y;
        // The tip of the pentagon touches the axis point and the body lies outside the view. Style
        // 2 hides the tab of kind 5 although its dashed line remains, while the other kinds lose
        // their tab with style -1.
        if (anchorKind == kAnchorByY && lineStyle != 2)
            device.drawFilledPentagon(
                {{{ax - 40, ay - 10}, {ax - 10, ay - 10}, {ax, ay}, {ax - 10, ay + 10}, {ax - 40, ay + 10}}}, outline,
                fill);
        else if (anchorKind != kAnchorByY && lineStyle != -1)
            device.drawFilledPentagon(
                {{{ax - 10, ay + 10}, {ax, ay}, {ax + 10, ay + 10}, {ax + 10, ay + 40}, {ax - 10, ay + 40}}}, outline,
                fill);
    }
}

// ---- the information box

GraphAnnotation::Rect GraphAnnotation::placeBox(double anchorX, double anchorY, Mapping& mapping,
                                                std::int32_t lineCount) {
    // A pinned box, and any box in pass 40, is centred on the anchor itself. Otherwise it moves
    // left and up, up being plus because world y grows upwards.
    if (getInfoBoxDisplayRectanglePinned() == 0 && m_drawPass != 40) {
        anchorX -= mapping.widthToWorld(kBoxOffsetPixels);
        anchorY += mapping.heightToWorld(kBoxOffsetPixels);
    }
    // Each line takes 20 pixels, so three lines give a half height of 30 and a box 60 pixels high.
    // Without lines the box is a square of 20 pixels.
    double halfHeight = 10.0 * lineCount;
    double halfWidth = AnnotationBoxHalfWidth();
    if (lineCount < 1)
        halfHeight = halfWidth = 10.0;
    // The box is built around its centre in pixels and then turned back to world units, so its
    // size on the screen does not depend on the zoom.
    const Point centre = mapping.planarPointToScreen(anchorX, anchorY);
    const Rect box = WorldRect(mapping, {centre.m_x - halfWidth, centre.m_y - halfHeight},
                               {centre.m_x + halfWidth, centre.m_y + halfHeight});

    const Vector3D& origin = mapping.m_bounds.corner();
    const double worldRight = origin.x() + mapping.m_bounds.sizeX();
    const double worldTop = origin.y() + mapping.m_bounds.sizeY();
    double dx = 0.0;
    // The later test wins when the box is larger than the bounds: the right edge is kept inside
    // rather than the left, and below, the bottom rather than the top.
    if (box.m_x < origin.x())
        dx = origin.x() - box.m_x;
    if (Right(box) > worldRight)
        dx = worldRight - Right(box);
    double dy = 0.0;
    if (FarY(box) > worldTop)
        dy = worldTop - FarY(box);
    if (box.m_y < origin.y())
        dy = origin.y() - box.m_y;
    // Kept for the passes that paint the box and for getBoxRect, so a changed anchor or line count
    // has no effect on them until the box is placed again.
    m_boxRect = Offset(box, dx, dy);
    return m_boxRect;
}

std::int32_t GraphAnnotation::shownCoefficientCount() const {
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < kBoxLineCount; ++i)
        if (graphCoefficientAt(i))
            ++shown;
    return shown;
}

void GraphAnnotation::drawCoefficientBox(Context& context, double anchorX, double anchorY, ColorValue toolColour) {
    BoxLines lines;
    bool any = false;
    for (std::int32_t i = 0; i < kBoxLineCount; ++i) {
        // A coefficient not shown on the graph leaves its line empty at its own index; the gap is
        // closed when the rows are drawn.
        const KvCoefficientPtr coefficient = graphCoefficientAt(i);
        if (!coefficient)
            continue;
        any = true;
        BoxLine& line = lines[static_cast<std::size_t>(i)];
        line.label = coefficient->label();
        const CoefficientFieldPtr value = coefficient->valueHolder();
        line.quantityKind = value ? value->textType() : 0;
        line.value = coefficient->isValueSet()
                         ? ZendalDisplayFormatManager::instance().formatTextByKind(value->toWideString(),
                                                                                   line.quantityKind)
                         : UndefinedValueText();
        // The tolerances are checked before their results are read for the colour. Failing takes
        // precedence over warning, so a coefficient with both is red, not orange.
        coefficient->checkTolerances();
        line.colour = !coefficient->getPassTolerances() ? kRed : coefficient->getWarnTolerances() ? kOrange : kBlack;
    }
    if (any)
        drawBoxLines(context, anchorX, anchorY, lines, kBlack, toolColour);
}

void GraphAnnotation::drawBoxFrame(Context& context, const Rect& screenBox, ColorValue background, ColorValue frame,
                                   bool shadow) {
    Device& device = context.device();
    // The shadow has to be painted first, so that the box covers all of it but the strip of three
    // pixels at the right and bottom.
    if (shadow)
        device.fillRoundedRectangle(Offset(screenBox, kShadowOffset, kShadowOffset), kBoxCorner, kShadow);
    device.fillRoundedRectangle(screenBox, kBoxCorner, background);
    device.drawRoundedRectangle(screenBox, kBoxCorner, frame);
    if (getInfoBoxDisplayRectanglePinned() == kPinnedByDrag)
        drawPinDot(context, screenBox);
}

void GraphAnnotation::drawPinDot(Context& context, const Rect& screenBox) {
    context.device().fillCircle({Right(screenBox) - 4.0, screenBox.m_y + 4.0}, 2.0, kPinRed);
}

void GraphAnnotation::drawLockIcon(Context& context, const Rect& screenBox) {
    // The lock shows only while the annotation is both locked and selected.
    if (!isLockedFromEditing() || !m_selected)
        return;
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (!osMain)
        return;
    // A box of one line is 20 pixels high and gets the small icon; from two lines, 40 pixels, the
    // large one fits.
    const int size = screenBox.m_height > 30.0 ? 32 : 16;
    const int x = static_cast<int>(screenBox.m_x + screenBox.m_width / 2.0) - size / 2;
    const int y = static_cast<int>(screenBox.m_y + screenBox.m_height / 2.0) - size / 2;
    context.device().drawIcon(osMain->newIcon(kLockIcon, size, size), x, y, size, size);
}

// Drawn over its value a long label would hide digits: the value keeps its size and shows whole, and the
// label gives up the room, both its sizes shrinking to a floor and then its end cut with an ellipsis.
void GraphAnnotation::drawLabelTexts(Context& context, const Rect& row, const std::wstring& label,
                                     const std::wstring& value, ColorValue colour, std::int32_t quantityKind,
                                     bool valueIcon) {
    const int size = GraphFontSize();
    const Style first = TextStyle(size);
    const Style rest = TextStyle(size - 4);
    // Without both styles nothing is drawn, since the measuring below reads their font sizes.
    if (!first || !rest)
        return;
    Device& device = context.device();
    const bool signMark = valueIcon && GraphIsLoadKind(quantityKind);
    // What the value leaves for the label: in a row of 110 pixels with a value of 50 and font size
    // 20, 110 - 50 - 5 = 55. A value wider than the row makes this negative, and the label then
    // gives way entirely.
    const int room = static_cast<int>(row.m_width) - ValueWidth(device, value, first, signMark, quantityKind) -
                     size / kLabelGapDivisor;
    const FittedLabel fitted = FitLabel(device, label, room, first, rest);
    device.drawTwoStyleText(row, fitted.text, colour, fitted.first, fitted.rest);
    if (signMark)
        device.drawValueText(row, Device::kAlignRight, value, colour, true, first, quantityKind, true);
    else
        device.drawTextRight(row, value, colour, true, first);
}

void GraphAnnotation::drawBoxRows(Context& context, const Rect& screenBox, const BoxLines& lines) {
    const int size = GraphFontSize();
    // Both operands are integers, so the inset is a whole number of pixels: font size 18 gives 4.
    const double inset = size / 4;
    int used = 0;
    for (const BoxLine& line : lines) {
        // Only lines with a label take a row, and the counter advances only for them, so the shown
        // coefficients stand together at the top of the box.
        if (line.label.empty())
            continue;
        const Rect row(screenBox.m_x + inset, screenBox.m_y + used * size, screenBox.m_width - 2 * inset, size);
        drawLabelTexts(context, row, line.label, line.value, line.colour, line.quantityKind, true);
        ++used;
    }
}

void GraphAnnotation::drawBoxLines(Context& context, double anchorX, double anchorY, const BoxLines& lines,
                                   ColorValue, ColorValue toolColour) {
    Mapping& mapping = context.mapping();
    Device& device = context.device();
    // Uses the box as last placed; the anchor passed in serves only as the start of the leader.
    const Rect box = ScreenRect(mapping, m_boxRect);
    const Point centre{std::trunc((box.m_x + Right(box)) / 2.0), std::trunc((box.m_y + FarY(box)) / 2.0)};
    const Point anchor = mapping.planarPointToScreen(anchorX, anchorY);
    switch (m_drawPass) {
    case 10:
        // The leader appears only once there is a value. It runs to the centre of the box, and the
        // frame painted in a later pass covers its end.
        if (isValueSet())
            device.drawLine(anchor, centre, kGrey, 1);
        break;
    case 20: {
        ColorValue background = kWhite;
        // Selection takes precedence over the cream flag, and that over the grey of a fixed
        // annotation.
        if (m_selected)
            background = kSelectedBlue;
        else if ((m_editFlags & kFlagCreamBox) != 0)
            background = kCream;
        else if (isFixed())
            background = kLockedGrey;
        drawBoxFrame(context, box, background, kBlack, true);
        drawLockIcon(context, box);
        // White stands for no colour of its own, so a white tool gets no dot; transparency plays
        // no part in the test.
        if (toolColour.m_red != 255 || toolColour.m_green != 255 || toolColour.m_blue != 255) {
            device.fillCircle(centre, 5.0, Drawn(toolColour));
            device.drawCircle(centre, 5.0, kBlack, Device::kStyleDashed);
        }
        break;
    }
    case 30:
    case 40:
        drawBoxRows(context, box, lines);
        break;
    default:
        break;
    }
}

// ---- the value label

GraphAnnotation::Rect GraphAnnotation::drawValueLabel(Context& context, double x, double y, Point markerScreenPoint,
                                                      const std::wstring& label, const std::wstring& value,
                                                      const Timer& timer) {
    Mapping& mapping = context.mapping();
    const Rect& world = mapping.m_worldRectangle;
    const int halfWidth = AnnotationBoxHalfWidth();
    // The factor 0.5 belongs to a run of two seconds and must change with kLabelSeconds. With 2
    // seconds remaining the transparency is 0, with 1 second 127, at the end 255. A timer that is
    // not started leaves the label opaque.
    const std::int32_t transparency =
        timer.isStarted() ? static_cast<std::int32_t>((1.0 - timer.remaining() * 0.5) * 255.0) : 0;

    double cx = x + mapping.widthToWorld(kLabelOffsetPixels);
    // The centre ends up 80 pixels to the right of the position and 80 - 20 = 60 above it.
    double cy = y + mapping.heightToWorld(kLabelOffsetPixels) - mapping.heightToWorld(kLabelHalfHeight);
    // Half the label's size plus a small margin, two pixels sideways and one in height, so that
    // its frame stays within the view.
    const double ex = mapping.widthToWorld(halfWidth + 2);
    const double ey = mapping.heightToWorld(21);
    // Each test moves the centre just far enough to bring that edge back to the border. In a view
    // too small for the label the later test wins, so the right and top edges are the ones kept
    // inside.
    if (cx - ex < world.m_x)
        cx += world.m_x - (cx - ex);
    if (cx + ex > Right(world))
        cx -= cx + ex - Right(world);
    if (cy - ey < world.m_y)
        cy += world.m_y - (cy - ey);
    if (cy + ey > FarY(world))
        cy -= cy + ey - FarY(world);
    const Point centre = mapping.planarPointToScreen(cx, cy);

    Rect labelRect(centre.m_x - halfWidth, centre.m_y - kLabelHalfHeight, 2.0 * halfWidth, 2.0 * kLabelHalfHeight);
    const double worldTop = mapping.planarPointToScreen(world.m_x, FarY(world)).m_y;
    // The extra half pixel guards against rounding: a top edge that came out as 49.999 instead of
    // 50 would be truncated to 49 and stick out of the view. Only the rectangle moves; the leader
    // still ends at the earlier centre.
    if (labelRect.m_y < worldTop)
        labelRect.m_y += worldTop - labelRect.m_y + 0.5;

    if (m_drawPass == 10)
        context.device().drawLine(markerScreenPoint, centre, WithTransparency(kGrey, transparency), 1);
    if (m_drawPass == 20) {
        const Rect box = WholePixels(labelRect);
        // The shadow colour is opaque and would show through a fading box, so it is left out as
        // soon as the label becomes transparent.
        drawBoxFrame(context, box, WithTransparency(kWhite, transparency), WithTransparency(kBlack, transparency),
                     transparency == 0);
        const Rect text(box.m_x + 5.0, box.m_y, box.m_width - 10.0, box.m_height);
        drawLabelTexts(context, text, label, value, WithTransparency(kBlack, transparency), 0, false);
    }
    // Answered in every pass, from the position before truncation to whole pixels.
    return WorldRect(mapping, {labelRect.m_x, labelRect.m_y}, {Right(labelRect), FarY(labelRect)});
}

// ---- the markup text's box

void GraphAnnotation::drawTextBox(Context& context, double anchorX, double anchorY, const std::wstring& text) {
    Mapping& mapping = context.mapping();
    Device& device = context.device();
    const CoefficientColour own = colour();
    const ColorValue toolColour{own.red, own.green, own.blue, own.extra, false};
    const Rect box = ScreenRect(mapping, m_boxRect);
    const Point centre{(box.m_x + Right(box)) / 2.0, (box.m_y + FarY(box)) / 2.0};
    const Point anchor = mapping.planarPointToScreen(anchorX, anchorY);
    const int size = GraphFontSize();

    if (m_drawPass == 10) {
        device.drawLine(anchor, centre, toolColour, 2);
        // With a value set, a thinner grey line is laid over the coloured one, so this order
        // matters.
        if (isValueSet())
            device.drawLine(anchor, centre, kGrey, 1);
    }
    if (m_drawPass == 20) {
        const Vector3D tip(anchorX, anchorY, 0.0);
        const Vector3D towardsBox(m_boxRect.m_x + m_boxRect.m_width / 2.0 - anchorX,
                                  m_boxRect.m_y + m_boxRect.m_height / 2.0 - anchorY, 0.0);
        // The tip sits on the anchor and the direction runs from there to the centre of the box.
        // The length is converted from 15 pixels so that the head keeps its size on the screen
        // when zooming.
        context.drawArrowHead(tip, towardsBox, mapping.lengthToWorld(15.0), false, toolColour);
        device.fillRectangle(box, m_selected ? kSelectedBlue : kWhite);
        device.drawRectangle(box, toolColour, 4);
        drawLockIcon(context, box);
        if (const Style style = TextStyle(size)) {
            // The height comes from the row count stored so far, so a longer text gets its full
            // height only at the next drawing, after the count below has been updated.
            const Rect rows(box.m_x + 5.0, box.m_y, box.m_width - 10.0,
                            static_cast<double>(kTextRowPixels * getMarkupTextHeightRows()));
            const int needed = device.drawTextWrappedMeasured(rows, text, kBlack, true, style);
            // Rounds up to whole rows: 45 pixels need (45 + 19) / 20 = 3 rows, while exactly 40
            // need 2.
            setMarkupTextHeightRows((needed + kTextRowPixels - 1) / kTextRowPixels);
        }
    }
    // The text once more where the second drawing shows it (pass 40 draws only this).
    const double inset = size / 4;
    // This is not tied to a pass code, so it runs on every call. The rectangle reaches one font
    // size below the box, which leaves room for a last line that does not quite fit.
    if (const Style style = TextStyle(size))
        device.drawTextWrapped(Rect(box.m_x + inset, box.m_y, box.m_width - 2 * inset, box.m_height + size), text,
                               kBlack, true, style);
}
