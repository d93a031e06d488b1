/*
 * Decodes a bitmap in stages: the headers become a Layout, the depth and compression are matched
 * against the supported pairs, a palette or three channel masks are read, and then the rows are
 * converted one at a time. ReadLayout establishes that all the pixel rows lie inside the file, and
 * the later stages rely on that instead of checking each read. The order therefore matters: the
 * palette and mask readers also need the validated pixel offset.
 */
#include "BitmapFileDecoder.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

// Little-endian: the loop starts at the highest byte, so 36 00 00 00 in hex gives 54. The cast to
// unsigned char keeps bytes above 0x7F from being sign-extended over the others. The caller must
// make sure that four bytes exist at the offset.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// One colour channel out of a packed pixel, widened to 8 bits.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // A mask of 0x07E0 gives shift 5 and 6 bits. A zero mask leaves early because its count of
    // trailing zeros is 32, and shifting a 32-bit value by that much is undefined.
    explicit ChannelMask(std::uint32_t value = 0) : mask(value) {
        if (!mask)
            return;
        shift = std::countr_zero(mask);
        bits = std::popcount(mask >> shift);
    }
    std::uint32_t channel(std::uint32_t packed) const {
        if (!mask || bits == 0)
            return 0;
        // Channels of 8 bits or more keep their top 8 bits. Narrower ones are stretched so that
        // their maximum becomes 255, with half the divisor added for rounding: a 5-bit 16 gives
        // (16 * 255 + 15) / 31 = 132, and 31 gives 255.
        const std::uint32_t raw = (packed & mask) >> shift;
        if (bits >= 8)
            return raw >> (bits - 8);
        const std::uint32_t maximum = (std::uint32_t{1} << bits) - 1;
        return (raw * 255 + maximum / 2) / maximum;
    }
};

struct Layout {
    std::uint32_t bitsOffset = 0;
    std::uint32_t headerBytes = 0;
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
};

bool ReadLayout(std::string_view file, Layout& layout) {
    // The size test comes first because the fixed header fields read below reach up to byte 53.
    if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M')
        return false;
    layout.bitsOffset = Read32(file, 10);
    layout.headerBytes = Read32(file, kFileHeaderBytes);
    // These limits keep two later unsigned subtractions from wrapping: the file size minus the
    // pixel offset here, and the pixel offset minus the end of the header in ReadPalette.
    if (layout.headerBytes < kInfoHeaderBytes || layout.bitsOffset > file.size() ||
        layout.bitsOffset < kFileHeaderBytes + layout.headerBytes)
        return false;
    const auto width = static_cast<std::int32_t>(Read32(file, kFileHeaderBytes + 4));
    const auto height = static_cast<std::int32_t>(Read32(file, kFileHeaderBytes + 8));
    layout.bitCount = Read16(file, kFileHeaderBytes + 14);
    layout.compression = Read32(file, kFileHeaderBytes + 16);
    layout.coloursUsed = Read32(file, kFileHeaderBytes + 32);
    // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before std::abs.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    layout.width = width;
    layout.height = std::abs(height);
    layout.topDown = height < 0;
    // The side limit alone would admit 16384 x 16384, four times the pixel limit. The product is
    // taken in 64 bits so that it cannot overflow.
    if (layout.width > BitmapFileDecoder::kMaxSide || layout.height > BitmapFileDecoder::kMaxSide ||
        std::int64_t{layout.width} * layout.height > BitmapFileDecoder::kMaxPixels)
        return false;
    // Padding counts towards the size: 3 pixels of 24 bits are 72 bits, which round up to 3 words
    // or 12 bytes per row.
    const std::int64_t pixelBytes =
        BitmapFileDecoder::rowBytes(layout.width, layout.bitCount) * layout.height;
    return pixelBytes <= static_cast<std::int64_t>(file.size() - layout.bitsOffset);
}

bool ReadPalette(std::string_view file, const Layout& layout, std::vector<std::uint32_t>& palette) {
    // Needs an indexed depth, at most 8 bits, which decode checks before calling; the table then
    // has at most 256 entries.
    const std::uint32_t most = std::uint32_t{1} << layout.bitCount;
    const std::uint32_t count =
        layout.coloursUsed == 0 || layout.coloursUsed > most ? most : layout.coloursUsed;
    const std::size_t start = kFileHeaderBytes + layout.headerBytes;
    // A colour table that does not fit before the pixels is cut to what does.
    const std::size_t fits = (layout.bitsOffset - start) / 4;
    // The table gets its full size whatever the file supplies, so no index that a pixel can hold
    // falls outside it; entries the file lacks stay black.
    palette.assign(most, 0);
    // An entry is stored as blue, green, red and a spare byte, so the little-endian read already
    // gives 0xRRGGBB once the top byte is masked off.
    for (std::size_t i = 0; i < count && i < fits; ++i)
        palette[i] = Read32(file, start + i * 4) & 0x00FFFFFF;
    return true;
}

bool ReadMasks(std::string_view file, const Layout& layout, std::array<ChannelMask, 3>& masks) {
    if (layout.compression == kUncompressed) {
        if (layout.bitCount == 16)
            masks = {ChannelMask(0x7C00), ChannelMask(0x03E0), ChannelMask(0x001F)};
        else
            masks = {ChannelMask(0xFF0000), ChannelMask(0x00FF00), ChannelMask(0x0000FF)};
        return true;
    }
    // The masks follow a plain information header, or sit inside a longer one at the same place.
    const std::size_t at = kFileHeaderBytes + kInfoHeaderBytes;
    // Three masks take 12 bytes, and they must end before the pixels; as the pixel offset is
    // within the file, the reads are too.
    if (at + 12 > layout.bitsOffset)
        return false;
    masks = {ChannelMask(Read32(file, at)), ChannelMask(Read32(file, at + 4)),
             ChannelMask(Read32(file, at + 8))};
    return true;
}

} // namespace

DecodedBitmap BitmapFileDecoder::decode(std::string_view file) {
    Layout layout;
    if (!ReadLayout(file, layout))
        return {};
    const bool indexed = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8;
    const bool packed = layout.bitCount == 16 || layout.bitCount == 32;
    // An unsupported depth has to stop here, since the palette size is a shift by the depth.
    if (!(indexed || packed || layout.bitCount == 24))
        return {};
    if (layout.compression != kUncompressed && !(packed && layout.compression == kBitFields))
        return {};

    std::vector<std::uint32_t> palette;
    std::array<ChannelMask, 3> masks;
    if (indexed && !ReadPalette(file, layout, palette))
        return {};
    if (packed && !ReadMasks(file, layout, masks))
        return {};

    DecodedBitmap result;
    result.width = layout.width;
    result.height = layout.height;
    result.pixels.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
    const auto stride = static_cast<std::size_t>(rowBytes(layout.width, layout.bitCount));
    for (int row = 0; row < layout.height; ++row) {
        // Files are stored bottom row first unless the height was negative: with 3 rows, output
        // row 0 comes from file row 2.
        const int fileRow = layout.topDown ? row : layout.height - 1 - row;
        const std::string_view bits =
            file.substr(layout.bitsOffset + static_cast<std::size_t>(fileRow) * stride, stride);
        std::uint32_t* out =
            &result.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.width)];
        for (int x = 0; x < layout.width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            if (indexed) {
                const std::size_t bitIndex = column * static_cast<std::size_t>(layout.bitCount);
                const auto byte = static_cast<unsigned char>(bits[bitIndex / 8]);
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits per pixel,
                // column 0 is shifted by 4 and column 1, at bit 4, by 0.
                const int shift = 8 - layout.bitCount - static_cast<int>(bitIndex % 8);
                out[x] = palette[(byte >> shift) & ((1u << layout.bitCount) - 1)];
            } else if (layout.bitCount == 24) {
                const auto* bgr = reinterpret_cast<const unsigned char*>(bits.data()) + column * 3;
                out[x] = (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
            } else {
                const std::uint32_t value =
                    layout.bitCount == 16 ? Read16(bits, column * 2) : Read32(bits, column * 4);
                out[x] = (masks[0].channel(value) << 16) | (masks[1].channel(value) << 8) |
                         masks[2].channel(value);
            }
        }
    }
    return result;
}
