/*
 * Shifts a rectangle into bounds by running one helper on x with the width and then on y with the
 * height, so the sizes stay untouched.
 */
#include "KeepRectangleInside.h"

namespace Vantrel::GraphicalObjects {

namespace {

void KeepInside(double& start, double size, double boundsStart, double boundsSize) {
    if (boundsStart > start) {
        start = boundsStart;
        return;
    }
    // Start 8 and size 5 in bounds 0 to 10 give an excess of 3, so start becomes 5.
    const double excess = start + size - (boundsStart + boundsSize);
    if (excess > 0.0)
        start -= excess;
}

} // namespace

void KeepRectangleInside(Vantrel::Geometry::Rectangle2& rectangle, const Vantrel::Geometry::Rectangle2& bounds) {
    KeepInside(rectangle.m_x, rectangle.m_width, bounds.m_x, bounds.m_width);
    KeepInside(rectangle.m_y, rectangle.m_height, bounds.m_y, bounds.m_height);
}

} // namespace Vantrel::GraphicalObjects
