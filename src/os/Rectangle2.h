#pragma once

namespace Vantrel::Geometry {

// A rectangle in the plane: its corner (x, y) and its width and height.
struct Rectangle2 {
    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;

    bool operator==(const Rectangle2&) const = default;
};

} // namespace Vantrel::Geometry
