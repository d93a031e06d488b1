#pragma once

#include "NimbralOSColor.h"

#include <cstdint>

// The colour (red, green, blue), fourth component 0 and the flag clear.
constexpr NimbralOSColor MakeRgbColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return NimbralOSColor{red, green, blue, 0, false};
}
