#pragma once

#include "NimbralOSColor.h"
#include "Point2.h"
#include "Rectangle2.h"
#include "SmartCountedPtr.h"

#include <memory>
#include <string>
#include <vector>

class NimbralOSIcon;
class NimbralOSImage;
class NimbralOSTextStyle;

namespace Vantrel::OSIndependence::XP2 {

// A polyline of pixel points built once for a device and stroked at every drawing; a device may keep
// its own form of it in a derived class.
class DevicePath {
public:
    explicit DevicePath(std::vector<Vantrel::Geometry::Point2> points) : m_points(std::move(points)) {}
    virtual ~DevicePath() = default;

    const std::vector<Vantrel::Geometry::Point2>& points() const { return m_points; }

private:
    std::vector<Vantrel::Geometry::Point2> m_points;
};

// The pixel device of the drawing layer: what graphs, plots and annotations draw on once their world
// coordinates are mapped. Points and rectangles are pixels with their fractions kept; angles are screen
// degrees (y down), an arc covering the sweep between its two angles. Text operations whose name ends in
// Plain use the device's own font. Every operation has a body that draws nothing. GUI thread only.
class DeviceContext {
public:
    using Point = Vantrel::Geometry::Point2;
    using Rect = Vantrel::Geometry::Rectangle2;
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    // Text formats of drawTextFormatted and alignments of drawTextAligned.
    static constexpr int kFormatOneLine = 0;
    static constexpr int kFormatWrapped = 1;
    static constexpr int kFormatBlock = 2;
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;

    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = default;

    // Points, lines and outlines
    // One pixel at the truncated point.
    virtual void fillDot(Point, NimbralOSColor) {}
    // A 6 by 6 filled circle centred on the point.
    virtual void fillMarker(Point, NimbralOSColor) {}
    // A dotted line of single pixels; the phase shifts the dots along the line.
    virtual void drawPatternLine(Point, Point, int /*phase*/, NimbralOSColor) {}
    virtual void drawLine(Point, Point, NimbralOSColor, int /*penWidth*/) {}
    virtual void drawDashedLine(Point, Point, NimbralOSColor) {}
    virtual void drawRectOutline(Rect, NimbralOSColor, int /*penWidth*/) {}
    virtual void drawRoundRect(Rect, double /*cornerDiameter*/, NimbralOSColor) {}

    // Circles and arcs
    // 30 arcs of 6 degrees with 6-degree gaps, starting at the phase modulo 60.
    virtual void drawDashedCircle(Point /*centre*/, double /*radius*/, int /*phase*/, int /*segment*/,
                                  NimbralOSColor, int /*flag*/) {}
    // Nothing for a radius beyond 10000; dashed when the flag is 1.
    virtual void drawCircle(Point /*centre*/, double /*radius*/, NimbralOSColor, int /*dashed*/) {}
    // Dashes of `segment` degrees with gaps as long, shifted by the phase.
    virtual void drawDashedArc(Point /*centre*/, double /*radius*/, double /*start*/, double /*end*/,
                               int /*phase*/, int /*segment*/, NimbralOSColor, int /*flag*/) {}
    virtual void drawArc(Point /*centre*/, double /*radius*/, double /*start*/, double /*end*/,
                         NimbralOSColor, int /*dashed*/) {}

    // Paths: the device's form of a polyline, stroked with a 1-pixel pen.
    virtual std::unique_ptr<DevicePath> makePath(const std::vector<Point>& points) {
        return std::make_unique<DevicePath>(points);
    }
    virtual void strokePath(const DevicePath&, NimbralOSColor) {}

    // Fills
    // The polygon through the points in order, closed from the last to the first.
    virtual void fillPolygon(const std::vector<Point>&, NimbralOSColor) {}
    virtual void fillTriangle(Point, Point, Point, NimbralOSColor) {}
    virtual void fillCircle(Point /*centre*/, double /*radius*/, NimbralOSColor) {}
    virtual void fillRect(Rect, NimbralOSColor) {}
    virtual void fillRoundRect(Rect, double /*cornerDiameter*/, NimbralOSColor) {}
    // Rows of 1-pixel lines, each darker by the shade factor than the one above in the components that
    // the flags name (bit 0 red, bit 1 green, bit 2 blue; no bit: all three). A row whose colour would
    // have a negative component is not drawn.
    virtual void fillShadedRect(Rect, double /*shadeFactor*/, NimbralOSColor, int /*flags*/) {}
    virtual void fillRadialGradient(Point /*centre*/, double /*radius*/, NimbralOSColor /*centreColour*/,
                                    NimbralOSColor /*surroundColour*/, double /*focusScale*/) {}
    // A vertical gradient from the top colour to the bottom colour, outlined in the outline colour.
    virtual void fillGradientBox(Rect, NimbralOSColor /*top*/, NimbralOSColor /*bottom*/,
                                 NimbralOSColor /*outline*/) {}

    // Text
    // The width of the first count characters in the device's font.
    virtual int textWidth(std::wstring /*text*/, int /*count*/) { return 0; }
    // A signed number of the field kind with its sign picture at the left (iconAtLeft 1) or right.
    virtual void drawTextWithIcon(Rect, int /*fieldKind*/, std::wstring, NimbralOSColor, int /*iconAtLeft*/,
                                  Style, int, int) {}
    // One line aligned left, centred or right; shrunk to fit when `shrink` is 1.
    virtual void drawTextAligned(Rect, int /*alignment*/, std::wstring, NimbralOSColor, int /*shrink*/, Style,
                                 int, int) {}
    // One line, wrapped (left-aligned when the flag is 1, else centred) or a block of lines.
    virtual void drawTextFormatted(Rect, int /*format*/, std::wstring, NimbralOSColor, int /*leftAligned*/,
                                   Style) {}
    virtual void drawTextLeftPlain(Rect, std::wstring, NimbralOSColor) {}
    virtual void drawTextCentred(Rect, std::wstring, NimbralOSColor, Style) {}
    virtual void drawTextCentredPlain(Rect, std::wstring, NimbralOSColor) {}
    virtual void drawTextRight(Rect, std::wstring, NimbralOSColor, Style) {}
    virtual void drawTextRightPlain(Rect, std::wstring, NimbralOSColor) {}
    virtual void drawTextLeft(Rect, std::wstring, NimbralOSColor, Style) {}
    // Broken at words, from the top left, in the device's font.
    virtual void drawTextWrapped(Rect, std::wstring, NimbralOSColor) {}

    // Clipping. saveClip pushes the current clip (or none) and restoreClip takes the newest back: a saved
    // none leaves the clip as it is, and a restore with nothing saved does nothing.
    virtual void intersectClipRectangle(Rect) {}
    virtual void excludeClipRectangle(Rect) {}
    virtual void intersectClipEllipse(Rect) {}
    virtual void resetClip() {}
    virtual void saveClip() {}
    virtual void restoreClip() {}

    // Ten equal parts of whole-pixel 1-pixel line, every other one drawn, marching with the phase.
    virtual void drawDashedLineGdi(Point, Point, int /*phase*/, NimbralOSColor) {}

    // Pictures
    virtual void drawIcon(const SmartCountedPtr<NimbralOSIcon>&, int /*x*/, int /*y*/, int, int) {}
    virtual void drawBitmap(const SmartCountedPtr<NimbralOSImage>&, int /*x*/, int /*y*/, int /*width*/,
                            int /*height*/) {}
};

} // namespace Vantrel::OSIndependence::XP2
