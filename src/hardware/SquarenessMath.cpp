/*
 * setAngle computes the sine once and correct reuses it, without consulting the enabled flag.
 */
#include "SquarenessMath.h"

#include <cmath>

void SquarenessMath::setAngle(double angle) {
    m_angle = angle;
    m_factor = std::sin(angle - kRightAngle);
}

void SquarenessMath::correct(Vector3D& v) const {
    v.setY(v.y() - m_factor * v.x());
}
