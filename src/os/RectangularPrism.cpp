/*
 * Grows an axis-aligned box to enclose another, walking the axes by number through one size
 * accessor.
 */
#include "RectangularPrism.h"

namespace Vantrel::Geometry {

RectangularPrism::~RectangularPrism() = default;

double& RectangularPrism::size(std::int32_t axis) {
    if (axis == 1)
        return m_sizeY;
    if (axis == 2)
        return m_sizeZ;
    return m_sizeX;
}

double RectangularPrism::size(std::int32_t axis) const {
    // The other overload only picks a member, so casting const away here changes nothing.
    return const_cast<RectangularPrism&>(*this).size(axis);
}

bool RectangularPrism::extendBy(const RectangularPrism& other) {
    if (isEmpty()) {
        *this = other;
        return true;
    }
    bool changed = false;
    // A box from 0 to 2 meeting one from -1 to 3 gets size 3 here.
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        const double otherFar = other.m_corner.component(axis) + other.size(axis);
        if (otherFar > m_corner.component(axis) + size(axis)) {
            size(axis) = otherFar - m_corner.component(axis);
            changed = true;
        }
    }
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        const double otherNear = other.m_corner.component(axis);
        if (otherNear < m_corner.component(axis)) {
            // The size grows by what the corner moves, which keeps the far side in place: 3 + 1
            // gives 4, from -1.
            size(axis) += m_corner.component(axis) - otherNear;
            m_corner.componentRef(axis) = otherNear;
            changed = true;
        }
    }
    return changed;
}

} // namespace Vantrel::Geometry
