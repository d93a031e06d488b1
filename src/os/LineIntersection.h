#pragma once

#include "Vector3D.h"

#include <cstdint>

namespace Vantrel::Geometry {
class Line;
}

// Where two lines meet in the work plane (the x-y plane), as the dual-slope result asks it. The point
// starts at the origin and changes only when an intersection is found.
class LineIntersection {
public:
    LineIntersection() = default;

    // The first line through firstStart and firstEnd, the second through secondStart and secondEnd.
    // False, with the point unchanged, when they are parallel in the plane. A line whose two points
    // differ only across the plane counts as the line on which the plane's first coordinate is 0.
    bool intersect(const Vector3D& firstStart, const Vector3D& firstEnd, const Vector3D& secondStart,
                   const Vector3D& secondEnd);
    // The same for two lines, each through its start and end point, in this intersection's work plane.
    bool intersect(const Vantrel::Geometry::Line& first, const Vantrel::Geometry::Line& second);

    const Vector3D& point() const { return m_point; }
    double pointX() const { return m_point.x(); }
    std::int32_t workPlane() const { return m_workPlane; }

private:
    Vector3D m_point;
    std::int32_t m_workPlane = 2;
};
