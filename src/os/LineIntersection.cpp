/*
 * Finds where two lines meet by handing their four points to WorkPlaneAxes, which puts the answer
 * in m_point.
 */
#include "LineIntersection.h"

#include "Line.h"
#include "WorkPlaneAxes.h"

bool LineIntersection::intersect(const Vector3D& firstStart, const Vector3D& firstEnd,
                                 const Vector3D& secondStart, const Vector3D& secondEnd) {
    return WorkPlaneAxes(m_workPlane).intersectLines(firstStart, firstEnd, secondStart, secondEnd, m_point);
}

bool LineIntersection::intersect(const Vantrel::Geometry::Line& first,
                                 const Vantrel::Geometry::Line& second) {
    // The lines' own work planes are not consulted; m_workPlane decides.
    return intersect(first.start(), first.end(), second.start(), second.end());
}
