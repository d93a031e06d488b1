#include "LineIntersection.h"

#include "WorkPlaneAxes.h"

bool LineIntersection::intersect(const Vector3D& firstStart, const Vector3D& firstEnd,
                                 const Vector3D& secondStart, const Vector3D& secondEnd) {
    return WorkPlaneAxes(m_workPlane).intersectLines(firstStart, firstEnd, secondStart, secondEnd, m_point);
}
