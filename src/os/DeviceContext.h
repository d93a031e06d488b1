#pragma once

#include "NimbralOSColor.h"
#include "Point2.h"
#include "Rectangle2.h"
#include "SmartCountedPtr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class NimbralOSIcon;
class NimbralOSImage;
class NimbralOSTextStyle;

namespace Vantrel::OSIndependence::XP2 {

// A polyline a device has built once in its own form, stroked at every drawing. Only the device that
// made it can stroke it.
class DcDrawingPath {
public:
    DcDrawingPath() = default;
    DcDrawingPath(const DcDrawingPath&) = delete;
    DcDrawingPath& operator=(const DcDrawingPath&) = delete;
    virtual ~DcDrawingPath() = default;
};

// The pixel device of the drawing layer: what graphs, plots and annotations draw on once their world
// coordinates are mapped. Points and rectangles are pixels with their fractions kept (integer drawing
// truncates them towards zero); angles are radians, an arc running counter-clockwise as seen with y up.
// A style of 1 is dashed, anything else solid. Alignments: 0 left, 1 centred, 2 right. Text operations
// ending in CurrentFont use the font the device already has. Every operation has a body that draws
// nothing and answers 0 (no path, no width). GUI thread only; one device per drawing step.
class DeviceContext {
public:
    using Point = Vantrel::Geometry::Point2;
    using Rect = Vantrel::Geometry::Rectangle2;
    using Style = SmartCountedPtr<NimbralOSTextStyle>;
    using Colour = NimbralOSColor;

    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;
    static constexpr int kStyleDashed = 1;

    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = default;

    // A line from each point to the next, owned by the caller; fewer than two points give an empty path.
    virtual std::unique_ptr<DcDrawingPath> createPath(const std::vector<Point>&) { return nullptr; }
    // With a 1-pixel pen; a path of another device draws nothing.
    virtual void strokePath(const DcDrawingPath&, Colour) {}
    // The polygon through the points, closed back to the first (alternate fill); nothing for none.
    virtual void fillPolygon(const std::vector<Point>&, Colour) {}
    // A 1 by 1 ellipse at the point.
    virtual void drawDot(Point, Colour) {}
    // Ten equal parts of whole-pixel 1-pixel line, every other one drawn, marching with the phase.
    virtual void drawDashedLineGdi(Point, Point, int /*phase*/, Colour) {}
    virtual void drawLine(Point, Point, Colour, int /*width*/) {}
    virtual void drawRectangle(Rect, Colour, int /*width*/) {}
    virtual void drawRoundedRectangle(Rect, int /*cornerDiameter*/, Colour) {}
    // 30 arcs of 6 degrees with 6-degree gaps, turned by the phase in degrees modulo 60.
    virtual void drawDashedCircle(Point /*centre*/, double /*radius*/, int /*phaseDegrees*/, Colour,
                                  int /*style*/) {}
    // Nothing for a radius beyond 10000.
    virtual void drawCircle(Point /*centre*/, double /*radius*/, Colour, int /*style*/) {}
    // n dashes over the shorter span between the angles, moving with the phase; nothing for n <= 0.
    virtual void drawDashedArc(Point /*centre*/, double /*radius*/, double /*start*/, double /*end*/,
                               int /*phase*/, int /*n*/, Colour, int /*style*/) {}
    virtual void drawArc(Point /*centre*/, double /*radius*/, double /*start*/, double /*end*/, Colour,
                         int /*style*/) {}
    // Filled, then outlined with a 1-pixel pen.
    virtual void drawFilledPentagon(const std::array<Point, 5>&, Colour /*outline*/, Colour /*fill*/) {}
    virtual void fillTriangle(Point, Point, Point, Colour) {}
    virtual void fillCircle(Point /*centre*/, double /*radius*/, Colour) {}
    virtual void fillRectangle(Rect, Colour) {}
    virtual void fillRoundedRectangle(Rect, int /*cornerDiameter*/, Colour) {}
    // From the centre colour (over the middle part the focus scales) out to the surround colour at the edges.
    virtual void fillRectangleGradient(Rect, Colour /*surround*/, Colour /*centre*/, double /*focus*/) {}

    // Clipping on whole pixels.
    virtual void intersectClipRectangle(Rect) {}
    virtual void excludeClipRectangle(Rect) {}
    virtual void intersectClipEllipse(Rect) {}
    virtual void resetClip() {}

    // Rows of 1-pixel lines, the flagged channels darkened further down every row (faster in the lowest
    // third); a row whose colour would have a negative channel is left out. The three behave alike.
    virtual void drawShadedBar(Rect, double /*intensity*/, int /*red*/, int /*green*/, int /*blue*/,
                               bool /*darkenRed*/, bool /*darkenGreen*/, bool /*darkenBlue*/) {}
    virtual void drawShadedBar2(Rect, double /*intensity*/, int /*red*/, int /*green*/, int /*blue*/,
                                bool /*darkenRed*/, bool /*darkenGreen*/, bool /*darkenBlue*/) {}
    virtual void drawShadedBar3(Rect, double /*intensity*/, int /*red*/, int /*green*/, int /*blue*/,
                                bool /*darkenRed*/, bool /*darkenGreen*/, bool /*darkenBlue*/) {}

    // Text. An empty style throws BaseException "operator->() NULL PTR".
    // The whole text in the style's font.
    virtual int textWidth(Style, std::wstring) { return 0; }
    // The first count characters in the current font.
    virtual int textWidthCurrentFont(std::wstring, int /*count*/) { return 0; }
    // A number with its sign as a mark before it: the sign character gives way to the sign mark when
    // showSign is set, a leading "-" is left out when it is not; quantity kind 23 is drawn as it is.
    virtual void drawValueText(Rect, int /*alignment*/, std::wstring, Colour, bool /*transparent*/, Style,
                               int /*quantityKind*/, bool /*showSign*/) {}
    virtual void drawAlignedText(int /*alignment*/, Rect, std::wstring, Colour, bool /*transparent*/, Style) {
    }
    // As drawValueText with a sign bitmap.
    virtual void drawValueTextWithBitmap(Rect, int /*alignment*/, std::wstring, Colour, bool /*transparent*/,
                                         Style, int /*quantityKind*/, bool /*showSign*/) {}
    // The first character in the first style, the rest lowered in the second; answers the total width.
    virtual int drawTwoStyleText(Rect, std::wstring, Colour, Style /*first*/, Style /*second*/) { return 0; }
    // One line, vertically centred.
    virtual void drawTextLeft(Rect, std::wstring, Colour, bool /*transparent*/, Style) {}
    virtual void drawTextLeftCurrentFont(Rect, std::wstring, Colour, bool /*transparent*/) {}
    // Wrapped in the largest of the prepared fonts up to the style's size that fits the rectangle.
    virtual void drawFittedText(Rect, std::wstring, Colour, bool /*transparent*/, Style) {}
    virtual void drawTextCentred(Rect, std::wstring, Colour, bool /*transparent*/, Style) {}
    virtual void drawTextCentredCurrentFont(Rect, std::wstring, Colour, bool /*transparent*/) {}
    virtual void drawTextRight(Rect, std::wstring, Colour, bool /*transparent*/, Style) {}
    virtual void drawTextRightCurrentFont(Rect, std::wstring, Colour, bool /*transparent*/) {}
    // Broken at words, from the top left.
    virtual void drawTextWrapped(Rect, std::wstring, Colour, bool /*transparent*/, Style) {}
    virtual void drawTextSingleLine(Rect, std::wstring, Colour, bool /*transparent*/, Style) {}

    // saveClip pushes the current clip (or none); restoreClip takes the newest back: a saved none leaves
    // the clip as it is, and a restore with nothing saved does nothing.
    virtual void saveClip() {}
    virtual void restoreClip() {}

    // A 6 by 6 filled circle centred on the point.
    virtual void drawMarker(Point, Colour) {}
    virtual void drawDashedLine(Point, Point, Colour) {}
    // At its own size, centred in a box of the height below y.
    virtual void drawIcon(const SmartCountedPtr<NimbralOSIcon>&, int /*x*/, int /*y*/, int /*unused*/,
                          int /*boxHeight*/) {}
    // The image's top-left width by height pixels copied to (x, y).
    virtual void drawBitmap(const SmartCountedPtr<NimbralOSImage>&, int /*x*/, int /*y*/, int /*width*/,
                            int /*height*/) {}
    // Both colours opaque.
    virtual void fillCircleRadialGradient(Point /*centre*/, double /*radius*/, Colour /*centre*/,
                                          Colour /*surround*/, double /*focus*/) {}
    // Across (horizontal 1, vertical 0, white right edge), down (0, 1, white bottom edge) or corner to
    // corner.
    virtual void fillRectangleLinearGradient(Rect, int /*horizontal*/, int /*vertical*/, Colour /*first*/,
                                             Colour /*second*/) {}
    // As drawTextWrapped; answers the height the wrapped text needs at the rectangle's width, which may
    // be more than the rectangle shows.
    virtual int drawTextWrappedMeasured(Rect, std::wstring, Colour, bool /*transparent*/, Style) { return 0; }
};

} // namespace Vantrel::OSIndependence::XP2
