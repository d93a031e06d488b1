/*
 * Enciphers and deciphers buffers in place with XTEA under a key taken from the INI file.
 * FileCipherKey() fetches the text, has an unexpected length logged and lets XteaKeyFromText()
 * pack it into four words; the block loops then hand each whole block to EncipherOne() or
 * DecipherOne(). The functions without a key argument fetch the setting on every call, so data
 * comes back only if both directions find the same leading 16 bytes there.
 */
#include "XteaFileCipher.h"

#include "IniSettings.h"
#include "MainLog.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <mutex>

const char kBuiltInFileKeyText[] = "Kelp9Tawny*Oxbow-qi!";

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 32;
constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kKeyBytes = 16;

// The casts come before the shifts because a byte of 0x80 or more moved up by 24 would not fit a
// signed int. Bytes 78 56 34 12 give 0x12345678.
std::uint32_t LoadLittleEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void StoreLittleEndian(unsigned char* bytes, std::uint32_t value) {
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value >> 16);
    bytes[3] = static_cast<unsigned char>(value >> 24);
}

void EncipherOne(unsigned char* block, const XteaKey& k) {
    std::uint32_t y = LoadLittleEndian(block);
    std::uint32_t z = LoadLittleEndian(block + 4);
    std::uint32_t sum = 0;
    // Each half is changed using the other, and sum picks the key word: the first cycle uses k[0]
    // for y, then, with sum at 0x9E3779B9, k[3] for z. All additions rely on unsigned wrap-around.
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        y += (((z << 4) ^ (z >> 5)) + z) ^ (sum + k[sum & 3]);
        sum += kDelta;
        z += (((y << 4) ^ (y >> 5)) + y) ^ (sum + k[(sum >> 11) & 3]);
    }
    StoreLittleEndian(block, y);
    StoreLittleEndian(block + 4, z);
}

void DecipherOne(unsigned char* block, const XteaKey& k) {
    std::uint32_t y = LoadLittleEndian(block);
    std::uint32_t z = LoadLittleEndian(block + 4);
    // This is the sum enciphering ends with, 0xC6EF3720 after wrapping. The loop undoes the steps
    // in reverse order, z before y, so each subtraction sees the same half and sum as the addition
    // it cancels.
    std::uint32_t sum = kDelta * kCycles;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        z -= (((y << 4) ^ (y >> 5)) + y) ^ (sum + k[(sum >> 11) & 3]);
        sum -= kDelta;
        y -= (((z << 4) ^ (z >> 5)) + z) ^ (sum + k[sum & 3]);
    }
    StoreLittleEndian(block, y);
    StoreLittleEndian(block + 4, z);
}

// A set key of another length than the cipher takes is said once for each text, however many files
// it serves; the built-in text is meant to be cut.
void ReportKeyLength(const std::string& keyText) {
    if (keyText.size() == kKeyBytes || keyText == kBuiltInFileKeyText)
        return;
    static std::mutex lock;
    static std::string reported;
    static bool anyReported = false;
    const std::lock_guard<std::mutex> hold(lock);
    // The flag is needed because reported starts out empty: without it an empty key text would
    // count as already reported.
    if (anyReported && reported == keyText)
        return;
    anyReported = true;
    reported = keyText;
    WriteMainLog(keyText.size() < kKeyBytes
                     ? L"[Security] FileKey is shorter than 16 bytes: the cipher pads it with zero bytes."
                     : L"[Security] FileKey is longer than 16 bytes: the cipher uses its first 16 only.");
}

} // namespace

XteaKey XteaKeyFromText(const std::string& keyText) {
    // The length is counted in bytes, so the cut may fall inside a multi-byte character. The text
    // AB gives 0x00004241 and three zero words.
    unsigned char bytes[kKeyBytes] = {};
    std::copy_n(keyText.begin(), std::min<std::size_t>(keyText.size(), sizeof bytes), bytes);
    return {LoadLittleEndian(bytes), LoadLittleEndian(bytes + 4), LoadLittleEndian(bytes + 8),
            LoadLittleEndian(bytes + 12)};
}

XteaKey FileCipherKey() {
    const std::wstring builtIn = Vantrel::Text::FromUtf8(kBuiltInFileKeyText);
    const std::string keyText =
        Vantrel::Text::ToUtf8(ReadIniString(IniFileName, L"Security", L"FileKey", builtIn));
    ReportKeyLength(keyText);
    return XteaKeyFromText(keyText);
}

void XteaEncipherBlocks(unsigned char* data, std::size_t count, const XteaKey& key) {
    // Adding to at, rather than subtracting from count, keeps a count below 8 from wrapping. With
    // count 20 the blocks at 0 and 8 are enciphered and the last 4 bytes stay as they are.
    for (std::size_t at = 0; at + kBlockSize <= count; at += kBlockSize)
        EncipherOne(data + at, key);
}

// Data may be handled in pieces if each piece starts at a multiple of 8 from where enciphering
// began; otherwise the blocks do not line up.
void XteaDecipherBlocks(unsigned char* data, std::size_t count, const XteaKey& key) {
    for (std::size_t at = 0; at + kBlockSize <= count; at += kBlockSize)
        DecipherOne(data + at, key);
}

// For many small pieces, fetch the key once and call XteaEncipherBlocks(), which leaves the INI
// file alone.
void XteaEncipherBlock(unsigned char* data, std::size_t count) {
    XteaEncipherBlocks(data, count, FileCipherKey());
}

void XteaDecipherBlock(unsigned char* data, std::size_t count) {
    XteaDecipherBlocks(data, count, FileCipherKey());
}
