/*
 * Turns integers and floats into bytes of a stated order and back. It works by shifts on single
 * bytes, so neither the host's own byte order nor the alignment of the pointer matters. The caller
 * vouches for the two or four bytes behind the pointer; no length is checked.
 */
#pragma once

#include <bit>
#include <cstdint>

// Multi-byte fields of datagram payloads are big-endian; records the host hands over (the controller
// command, the stream record) are little-endian.
namespace Vantrel::Board {

// Bytes 12 34 (hex) give 0x1234.
inline std::uint16_t ReadBigEndian16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

inline std::uint32_t ReadBigEndian32(const std::uint8_t* at) {
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | at[3];
}

inline float ReadBigEndianFloat(const std::uint8_t* at) {
    // Reuses the bit pattern without converting the number: bytes 3F 80 00 00 give 1.0f.
    return std::bit_cast<float>(ReadBigEndian32(at));
}

inline void WriteBigEndian32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

inline void WriteBigEndian16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

inline std::uint32_t ReadLittleEndian32(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[3]) << 24) | (static_cast<std::uint32_t>(at[2]) << 16) |
           (static_cast<std::uint32_t>(at[1]) << 8) | at[0];
}

inline float ReadLittleEndianFloat(const std::uint8_t* at) {
    return std::bit_cast<float>(ReadLittleEndian32(at));
}

// 0x12345678 is stored as 78 56 34 12.
inline void WriteLittleEndian32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

inline void WriteLittleEndian16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace Vantrel::Board
