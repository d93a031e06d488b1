#pragma once

#include "Point2.h"

#include <vector>

namespace Vantrel::GraphicalObjects {

// The pixel points of a polyline, in order, as DrawingContext::makePath maps them.
class DrawingPath {
public:
    DrawingPath() = default;
    explicit DrawingPath(std::vector<Vantrel::Geometry::Point2> points) : m_points(std::move(points)) {}
    virtual ~DrawingPath() = default;

    const std::vector<Vantrel::Geometry::Point2>& points() const { return m_points; }
    void append(const Vantrel::Geometry::Point2& point) { m_points.push_back(point); }

private:
    std::vector<Vantrel::Geometry::Point2> m_points;
};

} // namespace Vantrel::GraphicalObjects
