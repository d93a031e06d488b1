#pragma once

#include "Point2.h"
#include "Rectangle2.h"
#include "Rectangle3.h"
#include "Vector3D.h"

namespace Vantrel::Transforms {

// Maps world coordinates (y up) onto a pixel rectangle (y down): the world rectangle fills the pixel
// rectangle, its bottom-left corner at the pixel rectangle's bottom-left. The scale along x and y is
// pixels per world unit; the smaller one is the uniform scale that lengths, radii and text widths use.
// Graphs derive from it for their own transforms; this one holds only the two rectangles.
class CoordinateMapping {
public:
    CoordinateMapping() = default;
    CoordinateMapping(const Vantrel::Geometry::Rectangle2& world, const Vantrel::Geometry::Rectangle2& pixels)
        : m_world(world), m_pixels(pixels) {}
    virtual ~CoordinateMapping() = default;

    void setWorldRect(const Vantrel::Geometry::Rectangle2& world) { m_world = world; }
    void setPixelRect(const Vantrel::Geometry::Rectangle2& pixels) { m_pixels = pixels; }
    const Vantrel::Geometry::Rectangle2& worldRect() const { return m_world; }
    const Vantrel::Geometry::Rectangle2& pixelRect() const { return m_pixels; }

    // The point transformed into pixel units, then put on the pixel origin (the pixel rectangle's
    // bottom-left corner) with y turned downwards. Answers out.
    virtual Vantrel::Geometry::Point2& toPixel(Vantrel::Geometry::Point2& out, const Vector3D& world) const;
    Vantrel::Geometry::Point2& toPixel2D(Vantrel::Geometry::Point2& out, double x, double y) const;
    // The rectangle between the two mapped corners, with width and height not negative.
    Vantrel::Geometry::Rectangle2& toPixelRect(Vantrel::Geometry::Rectangle2& out,
                                               const Vantrel::Geometry::Rectangle2& world) const;
    // The four corners mapped (z kept), and the rectangle built from them.
    Rectangle3& toPixelQuad(Rectangle3& out, const Rectangle3& world) const;

    // Pixel width / world width and pixel height / world height; 1 for a world rectangle without width
    // or height.
    virtual double scaleX() const;
    virtual double scaleY() const;
    double uniformScale() const;
    double toPixelLength(double length) const { return length * uniformScale(); }
    double toWorldLength(double pixels) const { return pixels / uniformScale(); }
    // A world angle in degrees, counted anticlockwise with y up, as the screen angle in degrees of the
    // same direction (y down), so an arc keeps its sweep: -angle under a uniform scale.
    virtual double& toPixelAngle(double worldAngle, double& out) const;

protected:
    // World to pixel units relative to the pixel origin, y still up.
    virtual Vector3D transform(const Vector3D& world) const;

private:
    Vantrel::Geometry::Rectangle2 m_world{0.0, 0.0, 1.0, 1.0};
    Vantrel::Geometry::Rectangle2 m_pixels{0.0, 0.0, 1.0, 1.0};
};

} // namespace Vantrel::Transforms
