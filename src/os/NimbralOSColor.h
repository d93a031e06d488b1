#pragma once

#include <cstdint>

// The colour of every drawing operation: red, green and blue (only their low 8 bits reach the
// screen), a transparency (0 opaque; alpha = 255 - transparency) and a none flag with which a drawing
// operation draws nothing.
struct NimbralOSColor {
    std::int32_t m_red = 0;
    std::int32_t m_green = 0;
    std::int32_t m_blue = 0;
    std::int32_t m_transparency = 0;
    bool m_none = false;

    // 0xRRGGBB of the channels' low 8 bits, as a 32-bit pixel holds them.
    std::uint32_t rgb() const {
        return static_cast<std::uint32_t>(m_red & 0xFF) << 16 |
               static_cast<std::uint32_t>(m_green & 0xFF) << 8 | static_cast<std::uint32_t>(m_blue & 0xFF);
    }
};

// The plain colours many drawings share, declared once so that files batched into one compilation agree.
namespace NimbralOSColors {
inline constexpr NimbralOSColor kBlack{0, 0, 0};
inline constexpr NimbralOSColor kWhite{255, 255, 255};
inline constexpr NimbralOSColor kRed{255, 0, 0};
}  // namespace NimbralOSColors
