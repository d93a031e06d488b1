#pragma once

#include "Rectangle2.h"
#include "Vector3D.h"

#include <cstdint>

namespace Vantrel::Geometry {

// An axis-aligned box: its minimum corner and its three sizes. A box whose sizes are all exactly 0 is
// empty, as a fresh box is.
class RectangularPrism {
public:
    RectangularPrism() = default;
    RectangularPrism(const Vector3D& corner, double sizeX, double sizeY, double sizeZ)
        : m_corner(corner), m_sizeX(sizeX), m_sizeY(sizeY), m_sizeZ(sizeZ) {}
    virtual ~RectangularPrism();

    const Vector3D& corner() const { return m_corner; }
    double sizeX() const { return m_sizeX; }
    double sizeY() const { return m_sizeY; }
    double sizeZ() const { return m_sizeZ; }
    bool isEmpty() const { return m_sizeX == 0.0 && m_sizeY == 0.0 && m_sizeZ == 0.0; }
    // The box seen from above: x and y of the corner, the x and y sizes, normalised.
    Rectangle2 footprint() const { return {m_corner.x(), m_corner.y(), m_sizeX, m_sizeY}; }

    // Grows this box to take in the other one (an empty box becomes a copy of it); answers whether this
    // box changed.
    bool extendBy(const RectangularPrism& other);

private:
    double& size(std::int32_t axis);
    double size(std::int32_t axis) const;

    Vector3D m_corner;
    double m_sizeX = 0.0;
    double m_sizeY = 0.0;
    double m_sizeZ = 0.0;
};

} // namespace Vantrel::Geometry
