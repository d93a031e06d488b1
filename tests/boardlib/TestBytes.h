/*
 * Appends integers and floats to a byte vector in the byte order each call names, returning the
 * object so that calls chain into one message. Wider values are split into halves and passed down
 * to u8.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Byte strings for the tests, written here rather than with the library's byte-order code so that a
// fault there cannot cancel itself out.
class TestBytes {
public:
    TestBytes& u8(std::uint8_t value) {
        m_bytes.push_back(value);
        return *this;
    }
    TestBytes& be16(std::uint16_t value) {
        return u8(static_cast<std::uint8_t>(value >> 8)).u8(value & 0xFF);
    }
    TestBytes& be32(std::uint32_t value) {
        return be16(static_cast<std::uint16_t>(value >> 16)).be16(value & 0xFFFF);
    }
    TestBytes& beFloat(float value) { return be32(Bits(value)); }
    TestBytes& le16(std::uint16_t value) {
        return u8(value & 0xFF).u8(static_cast<std::uint8_t>(value >> 8));
    }
    // Low half first, and low byte first within it: 0x01020304 becomes 04 03 02 01.
    TestBytes& le32(std::uint32_t value) {
        return le16(value & 0xFFFF).le16(static_cast<std::uint16_t>(value >> 16));
    }
    TestBytes& leFloat(float value) { return le32(Bits(value)); }
    TestBytes& zeros(std::size_t count) {
        m_bytes.insert(m_bytes.end(), count, 0);
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    operator std::vector<std::uint8_t>() const { return m_bytes; }

    // memcpy reads the bits without breaking the aliasing rules: 1.0f gives 0x3F800000, so beFloat
    // writes 3F 80 00 00.
    static std::uint32_t Bits(float value) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};
