#pragma once

#include "AffineTransform3.h"
#include "Point2.h"
#include "Rectangle2.h"
#include "Rectangle3.h"
#include "RectangularPrism.h"
#include "Vector3D.h"

namespace Vantrel::Transforms {

// Maps world coordinates of a graph (data units, y up) onto pixels (y down): the world rectangle's centre
// goes to the device centre, each axis is scaled on its own so the world rectangle fills the device
// rectangle. Nothing is rounded. The four transforms are a cache of the rectangles, rebuilt by the first
// conversion after a change; the owner sets `m_bounds`, `m_deviceRectangle` and `m_deviceCentre` directly
// and then sets `m_dirty`. The scales are read from the rectangles on every call. GUI thread only.
class CoordinateMapping {
public:
    using Point = Vantrel::Geometry::Point2;
    using Rect = Vantrel::Geometry::Rectangle2;

    CoordinateMapping() { reset(false); }
    virtual ~CoordinateMapping() = default;

    // The transforms, only when dirty.
    virtual void update();
    virtual Rectangle3 identityQuad(const Rectangle3& quad);
    virtual Vector3D identityPoint(const Vector3D& point);
    virtual Vector3D identityPointAlt(const Vector3D& point);

    // World to device; z is dropped by points and kept by quadrilaterals. A rectangle comes out with its
    // width and height not negative and x, y at its top-left corner.
    virtual double lengthToScreen(double length);
    virtual Point pointToScreen(const Vector3D& world);
    virtual Point planarPointToScreen(double x, double y);
    virtual Rect rectangleToScreen(const Rect& world);
    virtual Rectangle3 quadToScreen(const Rectangle3& world);
    virtual double widthToScreen(double length);
    virtual double heightToScreen(double length);
    // A direction angle in radians through the installed angle mapping, into result.
    virtual void mapAngle(double angle, double& result);

    // Device to world; z is always 0. A device without width or height maps everything onto the world
    // centre and every length to 0.
    virtual double lengthToWorld(double pixels);
    virtual Vector3D pointToWorld(Point device);
    virtual double widthToWorld(double pixels);
    virtual double heightToWorld(double pixels);

    // Device size over world size; each is 1 when the world rectangle has no width or no height.
    virtual double uniformScale() const;
    virtual double scaleX() const;
    virtual double scaleY() const;

    // Stores the flag, sets dirty, the device centre to (0, 0) and the transforms to the identity; the
    // bounds and the rectangles stay.
    void reset(bool flag);
    void setWorldRectangle(Rect rectangle);

    bool m_flag = false;
    Vantrel::Geometry::RectangularPrism m_bounds;
    Rect m_worldRectangle;
    Rect m_deviceRectangle;
    Point m_deviceCentre;
    bool m_dirty = true;
    AffineTransform3 m_translate;
    AffineTransform3 m_inverseTranslate;
    AffineTransform3 m_scale;
    AffineTransform3 m_inverseScale;

private:
    bool worldIsFlat() const { return m_worldRectangle.m_width == 0.0 || m_worldRectangle.m_height == 0.0; }
    Vector3D toDeviceUnits(const Vector3D& world);
};

// A mapping of the world rectangle onto the device rectangle, centred on it.
CoordinateMapping MappingOnto(const Vantrel::Geometry::Rectangle2& world, const Vantrel::Geometry::Rectangle2& device);

} // namespace Vantrel::Transforms
