#pragma once

#include "Rectangle2.h"

namespace Vantrel::GraphicalObjects {

// Moves the rectangle into the bounds without changing its size, x and y apart. The left and lower edges
// win when the rectangle is larger than the bounds.
void KeepRectangleInside(Vantrel::Geometry::Rectangle2& rectangle, const Vantrel::Geometry::Rectangle2& bounds);

} // namespace Vantrel::GraphicalObjects
