#pragma once

#include "Vector3D.h"

namespace Vantrel::Geometry {

// The three unit axis vectors, constant for the whole process.
inline constexpr Vector3D UnitX{1.0, 0.0, 0.0};
inline constexpr Vector3D UnitY{0.0, 1.0, 0.0};
inline constexpr Vector3D UnitZ{0.0, 0.0, 1.0};

} // namespace Vantrel::Geometry
