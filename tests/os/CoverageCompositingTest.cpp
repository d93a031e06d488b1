#include "CoverageCompositing.h"

#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;

// A mask whose bytes are mostly nothing or full, as a glyph's are, with every coverage between.
std::vector<unsigned char> GlyphLikeMask(std::mt19937& random, int width, int height) {
    std::vector<unsigned char> mask(static_cast<std::size_t>(width * height));
    for (unsigned char& byte : mask) {
        const unsigned pick = random() % 4;
        byte = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<unsigned char>(random());
    }
    return mask;
}

// Boxes of every width up to three blocks of four and beyond, at every alignment, in opaque colours over
// random pixels; with alpha and without (whose unused byte is full, as the device context fills it). Every
// byte must be the one pixman writes for the over operator with a solid source through the a8 mask.
TEST(CoverageCompositing, WritesTheBytesOfPixmansOverThroughAMask) {
    std::mt19937 random(20261217);
    for (const pixman_format_code_t format : {PIXMAN_a8r8g8b8, PIXMAN_x8r8g8b8}) {
        for (int width = 1; width <= 14; ++width) {
            const int height = 1 + width % 5;
            for (int left = 0; left < 4; ++left) {
                SCOPED_TRACE(
                    (format == PIXMAN_a8r8g8b8 ? std::string("with alpha") : std::string("without")) +
                    ", width " + std::to_string(width) + ", left " + std::to_string(left));
                std::vector<std::uint32_t> pixels(kWidth * kHeight);
                for (std::uint32_t& pixel : pixels)
                    pixel = format == PIXMAN_a8r8g8b8 ? static_cast<std::uint32_t>(random())
                                                      : 0xFF000000u | (random() & 0xFFFFFFu);
                std::vector<std::uint32_t> expected = pixels;
                const std::uint32_t colour = random() & 0xFFFFFFu;
                // The mask's rows are wider than the box: the box takes its middle.
                const int maskStride = width + 3;
                const std::vector<unsigned char> mask = GlyphLikeMask(random, maskStride, height);
                const int top = 2 + left;

                pixman_image_t* const maskImage =
                    pixman_image_create_bits(PIXMAN_a8, maskStride, height, nullptr, 0);
                auto* const maskBits = reinterpret_cast<unsigned char*>(pixman_image_get_data(maskImage));
                const int pixmanStride = pixman_image_get_stride(maskImage);
                for (int row = 0; row < height; ++row)
                    std::copy_n(mask.begin() + row * maskStride, maskStride, maskBits + row * pixmanStride);
                const pixman_color_t shade{static_cast<std::uint16_t>((colour >> 16) * 257),
                                           static_cast<std::uint16_t>(((colour >> 8) & 0xFF) * 257),
                                           static_cast<std::uint16_t>((colour & 0xFF) * 257), 0xFFFF};
                pixman_image_t* const source = pixman_image_create_solid_fill(&shade);
                pixman_image_t* const target =
                    pixman_image_create_bits(format, kWidth, kHeight, expected.data(), kWidth * 4);
                pixman_image_composite32(PIXMAN_OP_OVER, source, maskImage, target, 0, 0, 2, 0, left, top,
                                         width, height);
                pixman_image_unref(target);
                pixman_image_unref(source);
                pixman_image_unref(maskImage);

                CompositeCoverage(reinterpret_cast<unsigned char*>(pixels.data() + top * kWidth + left),
                                  kWidth * 4, mask.data() + 2, maskStride, width, height, colour);
                EXPECT_EQ(pixels, expected);
            }
        }
    }
}

} // namespace
