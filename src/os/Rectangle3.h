#pragma once

#include "Rectangle2.h"
#include "Vector3D.h"

// A rectangle in space given by four corners, stored in the order given, with its centre and unit
// normal worked out from them. The normal is that of corner 1 - corner 0 crossed with corner 2 - corner 0,
// turned so that its largest component is not negative; (0, 0, 1) for a degenerate rectangle.
class Rectangle3 {
public:
    Rectangle3() : Rectangle3({}, {}, {}, {}) {}
    Rectangle3(const Vector3D& corner0, const Vector3D& corner1, const Vector3D& corner2,
               const Vector3D& corner3);

    Vector3D corner0() const { return m_corner0; }
    Vector3D corner1() const { return m_corner1; }
    Vector3D corner2() const { return m_corner2; }
    Vector3D corner3() const { return m_corner3; }
    const Vector3D& centre() const { return m_centre; }
    const Vector3D& normal() const { return m_normal; }

    // x and y of corner 0, width corner 1 x - corner 0 x, height corner 3 y - corner 1 y; a negative
    // size is turned positive with x or y moved down by it.
    Vantrel::Geometry::Rectangle2 boundingRect() const;

private:
    Vector3D m_corner0;
    Vector3D m_corner1;
    Vector3D m_corner2;
    Vector3D m_corner3;
    Vector3D m_centre;
    Vector3D m_normal;
};
