#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::Board {

// A datagram on the wire: type, payload length, sequence, checksum, then the payload (0-255 bytes).
// Multi-byte payload fields are big-endian. There is no start marker; 0x00 and 0x80 never start one.
inline constexpr std::size_t kDatagramHeaderSize = 4;
inline constexpr std::size_t kDatagramMaxPayload = 255;
inline constexpr std::size_t kDatagramMaxSize = kDatagramHeaderSize + kDatagramMaxPayload;
inline constexpr std::uint8_t kResyncByte = 0x80;

// A complete datagram in a buffer the viewer does not own.
struct DatagramView {
    const std::uint8_t* bytes = nullptr; // header followed by `length()` payload bytes

    std::uint8_t type() const { return bytes[0]; }
    std::uint8_t length() const { return bytes[1]; }
    std::uint8_t sequence() const { return bytes[2]; }
    std::uint8_t checksum() const { return bytes[3]; }
    const std::uint8_t* payload() const { return bytes + kDatagramHeaderSize; }
    std::size_t size() const { return kDatagramHeaderSize + length(); }
};

// Bitwise NOT of the 8-bit sum of type, length, sequence and every payload byte.
std::uint8_t DatagramChecksum(std::uint8_t type, std::uint8_t length, std::uint8_t sequence,
                              const std::uint8_t* payload);
bool DatagramChecksumValid(const DatagramView& datagram);

// Writes the whole datagram to `out` (room for length + 4 bytes) and returns its size.
std::size_t EncodeDatagram(std::uint8_t type, std::uint8_t sequence, const std::uint8_t* payload,
                           std::uint8_t length, std::uint8_t* out);

} // namespace Vantrel::Board
