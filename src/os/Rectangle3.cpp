/*
 * Works out a rectangle's centre and unit normal once, at construction, and reads its flat bounds
 * from the stored corners.
 */
#include "Rectangle3.h"

Rectangle3::Rectangle3(const Vector3D& corner0, const Vector3D& corner1, const Vector3D& corner2,
                       const Vector3D& corner3)
    : m_corner0(corner0), m_corner1(corner1), m_corner2(corner2), m_corner3(corner3) {
    Vector3D across = m_corner2 - m_corner0;
    across.normalize();
    Vector3D along = m_corner1 - m_corner0;
    along.normalize();
    Vector3D normal;
    if (!normal.setUnitCross(along, across))
        normal.setUnitZ();
    normal.orientDominantPositive(m_normal);
    m_centre = (m_corner0 + m_corner1 + m_corner3 + m_corner2) * 0.25;
}

// Corners (0,0), (4,0), (0,3), (4,3) give width 4 - 0 and height 3 - 0; corner 3 lies diagonally
// opposite corner 0.
Vantrel::Geometry::Rectangle2 Rectangle3::boundingRect() const {
    return {m_corner0.x(), m_corner0.y(), m_corner1.x() - m_corner0.x(), m_corner3.y() - m_corner1.y()};
}
