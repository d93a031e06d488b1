#pragma once

#include "Vector3D.h"

// The XY squareness correction: y loses k * x, k = sin(angle - pi/2) for the angle between the X and Y
// axes (0 for a square machine).
class SquarenessMath {
public:
    static constexpr double kRightAngle = 1.5707963267948966;

    void setAngle(double angle);
    double angle() const { return m_angle; }
    double factor() const { return m_factor; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void correct(Vector3D& v) const;

private:
    bool m_enabled = false;
    double m_angle = kRightAngle;
    double m_factor = 0.0;
};
