/*
 * Maps a work plane to its two in-plane axes and its normal axis, and intersects lines as seen
 * within that plane. intersectLines gets a * first + b * second + c = 0 for each line from
 * lineCoefficients and solves the pair by determinants.
 */
#include "WorkPlaneAxes.h"

#include "Vector3D.h"

#include <cmath>

WorkPlaneAxes::WorkPlaneAxes(std::int32_t workPlane) : m_workPlane(workPlane) {
    switch (workPlane) {
    case 2:
        m_firstAxis = 0;
        m_secondAxis = 1;
        m_normalAxis = 2;
        break;
    case 0:
        m_firstAxis = 1;
        m_secondAxis = 2;
        m_normalAxis = 0;
        break;
    case 1:
        m_firstAxis = 2;
        m_secondAxis = 0;
        m_normalAxis = 1;
        break;
    default:
        break;
    }
}

void WorkPlaneAxes::lineCoefficients(const Vector3D& p, const Vector3D& q, double& a, double& b,
                                     double& c) const {
    a = 1.0;
    b = 0.0;
    c = 0.0;
    if (!isValid())
        return;
    Vector3D direction;
    q.difference(direction, p);
    if (direction.isAlongAxis(m_workPlane))
        return;
    Vector3D unit;
    direction.unitWithoutComponent(unit, m_workPlane);
    // The unit direction turned by a quarter gives the normal (a, b). In plane 2, (1, 3) to (5, 3)
    // has direction (1, 0), so a = 0, b = 1, c = -3: the line y = 3.
    a = -unit.component(m_secondAxis);
    b = unit.component(m_firstAxis);
    c = -a * p.componentChecked(m_firstAxis) - b * p.componentChecked(m_secondAxis);
}

bool WorkPlaneAxes::intersectLines(const Vector3D& p1, const Vector3D& p2, const Vector3D& p3,
                                   const Vector3D& p4, Vector3D& out) const {
    if (!isValid())
        return false;
    double a1 = 0.0;
    double b1 = 0.0;
    double c1 = 0.0;
    double a2 = 0.0;
    double b2 = 0.0;
    double c2 = 0.0;
    lineCoefficients(p1, p2, a1, b1, c1);
    lineCoefficients(p3, p4, a2, b2, c2);
    // Both normals have length 1, so this is the sine of the angle between the lines and the
    // tolerance does not depend on their lengths.
    const double determinant = a1 * b2 - a2 * b1;
    if (std::fabs(determinant) <= kParallelTolerance)
        return false;
    out.componentRef(m_firstAxis) = -(b2 * c1 - c2 * b1) / determinant;
    out.componentRef(m_secondAxis) = -(c2 * a1 - a2 * c1) / determinant;
    // The lines may lie at different heights over the plane, so the result takes the mean of p1's
    // and p3's.
    out.componentRef(m_normalAxis) = (p1.component(m_normalAxis) + p3.component(m_normalAxis)) * 0.5;
    return true;
}
