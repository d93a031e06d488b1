#pragma once

#include "CoordinateMapping.h"
#include "DeviceContext.h"
#include "DrawingPath.h"
#include "NimbralOSColor.h"
#include "Rectangle2.h"
#include "Rectangle3.h"
#include "SmartCountedPtr.h"
#include "Vector3D.h"

#include <memory>
#include <string>
#include <vector>

class NimbralOSIcon;
class NimbralOSImage;
class NimbralOSTextStyle;

namespace Vantrel::GraphicalObjects {

// Lets graphical objects draw in world coordinates: every operation maps its points, rectangles,
// quadrilaterals and lengths through the coordinate mapping and calls the matching operation of
// the drawing layer's device, passing its other arguments on unchanged. The pixel box of a
// quadrilateral is the bounding rectangle of its mapped corners. It owns neither the device nor the
// mapping and keeps no state between calls: one is made for each drawing pass. GUI thread only.
class DrawingContext {
public:
    using Device = Vantrel::OSIndependence::XP2::DeviceContext;
    using Mapping = Vantrel::Transforms::CoordinateMapping;
    using Rect = Vantrel::Geometry::Rectangle2;
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    // Each wing of an arrow head is turned 20 degrees from its shaft.
    static constexpr double kArrowWingAngle = 0.349065850398866;
    static constexpr int kDashSegment = 10;

    DrawingContext(Device& device, Mapping& mapping) : m_device(&device), m_mapping(&mapping) {}
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;
    virtual ~DrawingContext() = default;

    Device& device() { return *m_device; }
    Mapping& mapping() { return *m_mapping; }

    // Paths and points
    // The mapped points in order; the caller owns the path.
    virtual std::unique_ptr<DrawingPath> makePath(const std::vector<Vector3D>& points);
    // Lines of width 1 between consecutive points; nothing for fewer than two.
    virtual void drawPolyline(const DrawingPath& path, NimbralOSColor colour);
    virtual void drawDot(const Vector3D& point, NimbralOSColor colour);
    virtual void drawMarker(const Vector3D& point, NimbralOSColor colour);
    // A plus of two 1-pixel lines reaching halfSize pixels each way.
    virtual void drawPlusMarker(const Vector3D& point, double halfSize, NimbralOSColor colour);

    // Lines, circles and arcs
    virtual void drawPatternLine(const Vector3D& from, const Vector3D& to, int phase, NimbralOSColor colour);
    virtual void drawLine(const Vector3D& from, const Vector3D& to, NimbralOSColor colour, int penWidth);
    virtual void drawDashedLine(const Vector3D& from, const Vector3D& to, NimbralOSColor colour);
    virtual void drawDashedCircle(const Vector3D& centre, double radius, int phase, NimbralOSColor colour,
                                  int flag);
    virtual void drawCircle(const Vector3D& centre, double radius, NimbralOSColor colour, int dashed);
    virtual void drawCircle2D(double x, double y, double radius, NimbralOSColor colour, int dashed);
    // Angles in world degrees; `unused` is not passed on.
    virtual void drawDashedArc(const Vector3D& centre, double radius, double start, double end, int unused,
                               int phase, NimbralOSColor colour, int flag);
    virtual void drawArc(const Vector3D& centre, double radius, double start, double end,
                         NimbralOSColor colour, int dashed);
    virtual void fillRadialGradient(const Vector3D& centre, double radius, NimbralOSColor centreColour,
                                    NimbralOSColor surroundColour, double focusScale);
    virtual void fillGradientBox(const Rectangle3& quad, NimbralOSColor top, NimbralOSColor bottom,
                                 NimbralOSColor outline);
    // Two wings of `length` (in uniform-scale world units) back from the tip along the direction, filled
    // as a triangle or drawn as two lines. Nothing for a zero direction or a degenerate scale.
    virtual void drawArrowHead(const Vector3D& tip, const Vector3D& direction, double length, bool filled,
                               NimbralOSColor colour);

    // Text
    // The width of the whole text in the device's font, in world units.
    virtual double textWidth(std::wstring text);
    virtual void drawTextWithIcon(const Rect& rect, int fieldKind, std::wstring text, NimbralOSColor colour,
                                  int iconAtLeft, Style style, int first, int second);
    virtual void drawTextAligned(const Rect& rect, int alignment, std::wstring text, NimbralOSColor colour,
                                 int shrink, Style style, int first, int second);
    virtual void drawTextFormatted(const Rect& rect, int format, std::wstring text, NimbralOSColor colour,
                                   int leftAligned, Style style);
    virtual void drawTextLeftPlainInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour);
    virtual void drawTextLeftPlain(const Rect& rect, std::wstring text, NimbralOSColor colour);
    virtual void drawTextCentredPlainInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour);
    virtual void drawTextCentred(const Rect& rect, std::wstring text, NimbralOSColor colour, Style style);
    virtual void drawTextCentredPlain(const Rect& rect, std::wstring text, NimbralOSColor colour);
    virtual void drawTextRightInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour,
                                    Style style);
    virtual void drawTextRightPlainInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour);
    virtual void drawTextRightPlain(const Rect& rect, std::wstring text, NimbralOSColor colour);
    virtual void drawTextWrappedInBox(const Rectangle3& quad, std::wstring text, NimbralOSColor colour);
    virtual void drawTextLeft(const Rect& rect, std::wstring text, NimbralOSColor colour, Style style);

    // Boxes and rectangles; outlines run up the left edge, right along the top, left along the bottom
    // and down the right edge.
    virtual void drawBox(const Rectangle3& quad, int phase, NimbralOSColor colour);
    virtual void drawRect(const Rect& rect, NimbralOSColor colour);
    virtual void drawBoxStyled(const Rectangle3& quad, NimbralOSColor colour, bool dashed, int penWidth);
    virtual void drawRoundBox(const Rectangle3& quad, double cornerDiameter, NimbralOSColor colour);
    virtual void drawRoundRect(const Rect& rect, double cornerDiameter, NimbralOSColor colour);
    virtual void fillBox(const Rectangle3& quad, NimbralOSColor colour);
    virtual void fillRect(const Rect& rect, NimbralOSColor colour);
    virtual void fillRoundRect(const Rect& rect, double cornerDiameter, NimbralOSColor colour);
    virtual void fillShadedBox(const Rectangle3& quad, double shadeFactor, NimbralOSColor colour, int flags);
    virtual void fillCircle(const Vector3D& centre, double radius, NimbralOSColor colour);
    virtual void fillCircle2D(double x, double y, double radius, NimbralOSColor colour);
    virtual void fillTriangle(const Vector3D& a, const Vector3D& b, const Vector3D& c, NimbralOSColor colour);

    // Pictures at the mapped point of (x, y, 0), truncated to whole pixels
    virtual void drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, double x, double y, int first,
                          int second);
    virtual void drawBitmap(const SmartCountedPtr<NimbralOSImage>& image, double x, double y, int width,
                            int height);

private:
    using Point = Vantrel::Geometry::Point2;

    Point pixel(const Vector3D& world) const;
    Rect pixelRect(const Rect& world) const;
    Rect pixelBox(const Rectangle3& quad) const;
    // World degrees (y up) as the device's radians (y up) of the same direction, from the two scales.
    double pixelAngle(double worldAngle) const;
    static Style CurrentFontStyle();
    double pixelLength(double length) const { return m_mapping->lengthToScreen(length); }

    Device* m_device;
    Mapping* m_mapping;
};

} // namespace Vantrel::GraphicalObjects
