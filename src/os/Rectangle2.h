#pragma once

#include "Point2.h"

namespace Vantrel::Geometry {

// A rectangle in the plane: its corner (x, y) and its width and height. World rectangles have y growing
// upwards, pixel rectangles y growing downwards; the type does not know which it holds. The constructors
// normalise: a negative width or height is turned positive with the corner moved by it.
class Rectangle2 {
public:
    Rectangle2() = default;
    Rectangle2(double x, double y, double width, double height);
    // The rectangle spanning the two points.
    Rectangle2(Point2 first, Point2 second)
        : Rectangle2(first.m_x, first.m_y, second.m_x - first.m_x, second.m_y - first.m_y) {}
    Rectangle2(const Rectangle2&) = default;
    Rectangle2& operator=(const Rectangle2&) = default;
    virtual ~Rectangle2() = default;

    bool operator==(const Rectangle2&) const = default;

    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
};

inline Rectangle2::Rectangle2(double x, double y, double width, double height)
    : m_x(x), m_y(y), m_width(width), m_height(height) {
    if (m_width < 0.0) {
        m_x += m_width;
        m_width = -m_width;
    }
    if (m_height < 0.0) {
        m_y += m_height;
        m_height = -m_height;
    }
}

} // namespace Vantrel::Geometry
