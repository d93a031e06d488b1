#pragma once

#include "Vector3D.h"

#include <array>

namespace Vantrel::Transforms {

// An affine transform of 3-D points: a linear part of nine values, column by column (a0 a1 a2 multiply x),
// then the translation b0 b1 b2. A fresh transform is all zero.
struct AffineTransform3 {
    std::array<double, 9> m_linear{};
    std::array<double, 3> m_translation{};

    static AffineTransform3 identity() {
        AffineTransform3 transform;
        transform.m_linear[0] = transform.m_linear[4] = transform.m_linear[8] = 1.0;
        return transform;
    }
    static AffineTransform3 diagonal(double x, double y, double z) {
        AffineTransform3 transform;
        transform.m_linear[0] = x;
        transform.m_linear[4] = y;
        transform.m_linear[8] = z;
        return transform;
    }
    static AffineTransform3 translation(double x, double y, double z) {
        AffineTransform3 transform = identity();
        transform.m_translation = {x, y, z};
        return transform;
    }

    Vector3D apply(const Vector3D& p) const {
        const auto& a = m_linear;
        const auto& b = m_translation;
        return {p.x() * a[0] + p.y() * a[3] + p.z() * a[6] + b[0], p.x() * a[1] + p.y() * a[4] + p.z() * a[7] + b[1],
                p.x() * a[2] + p.y() * a[5] + p.z() * a[8] + b[2]};
    }

    bool operator==(const AffineTransform3&) const = default;
};

} // namespace Vantrel::Transforms
