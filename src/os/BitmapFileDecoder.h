#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Decodes the bytes of a Windows bitmap file (".bmp") into rows of 0x00RRGGBB pixels, top row first.
// Uncompressed files of 1, 4, 8, 16, 24 and 32 bits per pixel are read (16 and 32 bits also with bit
// field masks). Every offset and size in the headers is checked against the bytes given, so a malformed
// or truncated file gives an empty result and is never read past its end.
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
};

class BitmapFileDecoder {
public:
    // Larger pictures are refused; the screens this program draws on are far smaller.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

    // The length of one pixel row in the file: whole 4-byte words.
    static std::int64_t rowBytes(std::int64_t width, int bitCount) {
        return ((width * bitCount + 31) / 32) * 4;
    }

    static DecodedBitmap decode(std::string_view file);
};
