#pragma once

namespace Vantrel::Geometry {

// A point in the plane; in the drawing layer a pixel point, fractions kept until a device draws it.
struct Point2 {
    double m_x = 0.0;
    double m_y = 0.0;

    bool operator==(const Point2&) const = default;
};

} // namespace Vantrel::Geometry
