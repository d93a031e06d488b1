/*
 * Checks the bitmap decoder against files assembled in memory, so every header field can be set or
 * corrupted at will. A BitmapFile describes the picture, its bytes() turns that into a file image,
 * and the decoder's result is compared with pixels written as 0xRRGGBB, top row first. One table
 * covers the accepted formats, another the refusals, and a further test cuts a valid file at each
 * length. The last test goes through the disk and the image class, where a failed load must not
 * disturb the picture already held.
 */
#include "BitmapFileDecoder.h"
#include "NimbralOSXPImage.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Bitmap files store numbers low byte first, so the bytes are split off by shifting and do not
// depend on the host's byte order.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first: 0x11223344 becomes 44 33 22 11.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A bitmap file of the given rows (bottom row first in the file unless height is negative).
struct BitmapFile {
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // Entries are 0xRRGGBB; written low byte first they become blue, green, red, 0, the order a
    // bitmap palette uses.
    std::vector<std::uint32_t> palette;
    // Given in the order red, green, blue; needed when compression is 3.
    std::vector<std::uint32_t> masks;
    // Stored as given: the caller supplies the row padding, and nothing here checks the length
    // against width and height.
    std::string pixels;

    // Builds the 40-byte info header first, since the file header in front of it needs the
    // finished length. A 2 by 2 picture at 24 bits has its pixels at offset 14 + 40 = 54 and a
    // file size of 54 + 16 = 70.
    std::string bytes() const {
        std::string info;
        Put32(info, 40);
        Put32(info, static_cast<std::uint32_t>(width));
        // A negative height, which marks a top-down picture, keeps its two's complement bits: -2
        // is stored as 0xFFFFFFFE.
        Put32(info, static_cast<std::uint32_t>(height));
        Put16(info, 1);
        Put16(info, bitCount);
        Put32(info, compression);
        Put32(info, static_cast<std::uint32_t>(pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, static_cast<std::uint32_t>(palette.size()));
        Put32(info, 0);
        // Masks and palette are appended to info so that they count towards the pixel offset;
        // three masks move it from 54 to 66.
        for (const std::uint32_t mask : masks)
            Put32(info, mask);
        for (const std::uint32_t colour : palette)
            Put32(info, colour);
        std::string file = "BM";
        Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
        Put32(file, 0);
        Put32(file, static_cast<std::uint32_t>(14 + info.size()));
        return file + info + pixels;
    }
};

// Takes int because a braced 0xFF would be a narrowing error for a signed char.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values)
        out += static_cast<char>(value);
    return out;
}

} // namespace

struct DecodeCase {
    const char* name;
    BitmapFile file;
    int width;
    int height;
    std::vector<std::uint32_t> pixels; // top row first

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of a
    // dump of the object's bytes.
    friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
};

class BitmapDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Whole pixel values are compared, so the top byte must be 0 as well: in Bgrx32 the fourth byte,
// 0x99, must not show up in the result.
TEST_P(BitmapDecodeTest, PixelsComeOutTopRowFirst) {
    const DecodeCase& c = GetParam();
    const DecodedBitmap bitmap = BitmapFileDecoder::decode(c.file.bytes());
    EXPECT_EQ(bitmap.width, c.width);
    EXPECT_EQ(bitmap.height, c.height);
    EXPECT_EQ(bitmap.pixels, c.pixels);
}

// Some cases worked through: Rgb555 reads 1F 7C as 0x7C1F, red and blue 31 and green 0, and 31
// widens to 0xFF. BitFields32 has its red mask on the lowest byte, so 10 20 30 gives 0x102030,
// where plain 32-bit data gives 0x302010. Palette4 takes the high half of a byte first: 0x12, 0x00
// are the indices 1, 2, 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, BitmapDecodeTest,
    ::testing::Values(
        // 2 by 2, rows padded to 8 bytes; the file holds the bottom row first.
        DecodeCase{"Bgr24",
                   {2, 2, 24, 0, {}, {}, Bytes({1, 2, 3, 4, 5, 6, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0})},
                   2,
                   2,
                   {0x0000FF, 0x00FF00, 0x030201, 0x060504}},
        DecodeCase{
            "TopDown24", {1, -2, 24, 0, {}, {}, Bytes({1, 2, 3, 0, 4, 5, 6, 0})}, 1, 2, {0x030201, 0x060504}},
        DecodeCase{"Bgrx32", {1, 1, 32, 0, {}, {}, Bytes({0x10, 0x20, 0x30, 0x99})}, 1, 1, {0x302010}},
        DecodeCase{"BitFields32",
                   {1, 1, 32, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, Bytes({0x10, 0x20, 0x30, 0})},
                   1,
                   1,
                   {0x102030}},
        DecodeCase{"Rgb555", {1, 1, 16, 0, {}, {}, Bytes({0x1F, 0x7C, 0, 0})}, 1, 1, {0xFF00FF}},
        DecodeCase{"Rgb565",
                   {1, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Bytes({0xE0, 0x07, 0, 0})},
                   1,
                   1,
                   {0x00FF00}},
        DecodeCase{"Palette8",
                   {2, 1, 8, 0, {0x112233, 0x445566}, {}, Bytes({1, 0, 0, 0})},
                   2,
                   1,
                   {0x445566, 0x112233}},
        DecodeCase{
            "IndexPastThePaletteIsBlack", {1, 1, 8, 0, {0x112233}, {}, Bytes({7, 0, 0, 0})}, 1, 1, {0}},
        DecodeCase{"Palette4",
                   {3, 1, 4, 0, {0, 0xFFFFFF, 0xFF0000}, {}, Bytes({0x12, 0x00, 0, 0})},
                   3,
                   1,
                   {0xFFFFFF, 0xFF0000, 0}},
        // Width 33: each row takes 8 bytes; the 33rd pixel is the top bit of the fifth byte.
        DecodeCase{"Mono33WideRowsOf8Bytes",
                   {33,
                    2,
                    1,
                    0,
                    {0x000000, 0xFFFFFF},
                    {},
                    Bytes({0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                   33,
                   2,
                   [] {
                       std::vector<std::uint32_t> pixels(66, 0);
                       // The file's first row is the bottom one, so both set bits land in the
                       // second output row, which starts at index 33: columns 0 and 32. The top
                       // row stays black.
                       pixels[33] = pixels[33 + 32] = 0xFFFFFF;
                       return pixels;
                   }()}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are rounded up to 4 bytes: 33 bits need two words, 32 bits exactly one, and 3 pixels of 24
// bits are 9 bytes, padded to 12.
TEST(BitmapFileDecoderTest, MonochromeRowsAreRoundedToWholeWords) {
    EXPECT_EQ(BitmapFileDecoder::rowBytes(33, 1), 8);
    EXPECT_EQ(BitmapFileDecoder::rowBytes(32, 1), 4);
    EXPECT_EQ(BitmapFileDecoder::rowBytes(3, 24), 12);
}

TEST(BitmapFileDecoderTest, MalformedFilesDecodeEmpty) {
    const BitmapFile good{2, 2, 24, 0, {}, {}, std::string(16, '\x7f')};
    const std::string valid = good.bytes();
    // The unchanged file must decode first; otherwise the refusals below could all come from a
    // flaw in the base file.
    ASSERT_FALSE(BitmapFileDecoder::decode(valid).empty());

    // Overwrites four bytes of the valid file without changing its length. The positions used are
    // 10 for the pixel offset, 14 for the info header size, 18 for the width and 22 for the
    // height.
    auto withWord = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = valid;
        std::string word;
        Put32(word, value);
        bytes.replace(at, 4, word);
        return bytes;
    };
    // At 24 bits this would need 90000 * 30000 = 2.7 billion bytes, more than a signed 32-bit int
    // can count, while the file still holds 16.
    BitmapFile huge = good;
    huge.width = 30000;
    huge.height = 30000;
    BitmapFile hugeMono = good;
    hugeMono.bitCount = 1;
    // The largest int: adding 31 to round the row up would overflow 32-bit arithmetic.
    hugeMono.width = 0x7FFFFFFF;
    BitmapFile rle = good;
    rle.bitCount = 8;
    rle.compression = 1;
    BitmapFile oddBits = good;
    oddBits.bitCount = 2;
    // Two rows of 8 bytes fit the 16 pixel bytes exactly, so the refusal is not for lack of data;
    // the pixel offset of 54 leaves no room for masks.
    BitmapFile fieldsWithoutMasks = good;
    fieldsWithoutMasks.bitCount = 32;
    fieldsWithoutMasks.compression = 3;
    BitmapFile mostNegative = good;
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated to get the
    // row count.
    mostNegative.height = INT32_MIN;

    // The huge offset is chosen near the 32-bit limit: 0xFFFFFFF0 plus the 16 pixel bytes wraps to
    // 0, which a bounds check in 32-bit arithmetic would let through.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"file header only", valid.substr(0, 14)},
        {"not BM", "XY" + valid.substr(2)},
        {"offset beyond the file", withWord(10, static_cast<std::uint32_t>(valid.size() + 1))},
        {"offset huge", withWord(10, 0xFFFFFFF0u)},
        {"offset inside the header", withWord(10, 20)},
        {"header size huge", withWord(14, 0xFFFFFFFFu)},
        {"header size small", withWord(14, 12)},
        {"truncated pixels", valid.substr(0, valid.size() - 1)},
        {"zero width", withWord(18, 0)},
        {"negative width", withWord(18, 0xFFFFFFFFu)},
        {"zero height", withWord(22, 0)},
        {"most negative height", mostNegative.bytes()},
        {"huge sizes", huge.bytes()},
        {"huge monochrome width", hugeMono.bytes()},
        {"run-length encoded", rle.bytes()},
        {"two bits per pixel", oddBits.bytes()},
        {"bit fields without masks", fieldsWithoutMasks.bytes()},
    };
    for (const auto& c : cases) {
        const DecodedBitmap bitmap = BitmapFileDecoder::decode(c.bytes);
        EXPECT_TRUE(bitmap.empty()) << c.name;
    }
}

// The file is 14 + 40 + 8 + 12 = 74 bytes, so the cuts from 0 to 73 end in the headers, the
// palette and the pixels in turn; even one missing byte must give an empty bitmap.
TEST(BitmapFileDecoderTest, EveryCutOfAValidFileIsReadSafely) {
    const BitmapFile file{3, 3, 8, 0, {0x010203, 0x040506}, {}, std::string(12, '\1')};
    const std::string bytes = file.bytes();
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_TRUE(BitmapFileDecoder::decode(bytes.substr(0, length)).empty()) << length;
    EXPECT_FALSE(BitmapFileDecoder::decode(bytes).empty());
}

class XPImageTest : public TempDataFolder {};

TEST_F(XPImageTest, LoadedFileGivesASurfaceAndABadOneLeavesTheImageAsItWas) {
    writeDataFile("images/good.bmp",
                  BitmapFile{2, 1, 24, 0, {}, {}, Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0})}.bytes());
    writeDataFile("images/bad.bmp", "BM");

    NimbralOSXPImage image;
    image.loadFile(Vantrel::Text::FromUtf8(dataDir() + "/images/bad.bmp"));
    EXPECT_EQ(image.handle(), 0u);
    // The backslash is deliberate: the loader has to accept it as a folder separator beside the
    // forward slashes.
    image.loadFile(Vantrel::Text::FromUtf8(dataDir() + "/images\\good.bmp"));
    // ASSERT, since the pixel reads below would dereference a null surface.
    ASSERT_NE(image.surface(), nullptr);
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.height(), 1);
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image.surface()));
    // The top byte is masked off, so the check does not depend on what the surface keeps there.
    EXPECT_EQ(row[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(row[1] & 0xFFFFFF, 0x00FF00u);

    // A malformed file and then a missing one: neither may drop the surface loaded before.
    image.loadFile(Vantrel::Text::FromUtf8(dataDir() + "/images/bad.bmp"));
    image.loadFile(Vantrel::Text::FromUtf8(dataDir() + "/images/missing.bmp"));
    EXPECT_NE(image.surface(), nullptr);
    EXPECT_EQ(image.width(), 2);
}
