#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian 32-bit fields, written and read one by one so a record's layout never depends on the
// host. The caller sizes the span; these never check it.
class LittleEndianFieldWriter {
public:
    explicit LittleEndianFieldWriter(std::span<std::uint8_t> bytes) : m_bytes(bytes) {}

    void putWord(std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes[m_offset++] = static_cast<std::uint8_t>(word >> shift);
    }
    void putInt(std::int32_t value) { putWord(static_cast<std::uint32_t>(value)); }
    void putFloat(float value) { putWord(std::bit_cast<std::uint32_t>(value)); }

private:
    std::span<std::uint8_t> m_bytes;
    std::size_t m_offset{0};
};

class LittleEndianFieldReader {
public:
    explicit LittleEndianFieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint32_t getWord() {
        std::uint32_t word = 0;
        for (int shift = 0; shift < 32; shift += 8)
            word |= static_cast<std::uint32_t>(m_bytes[m_offset++]) << shift;
        return word;
    }
    std::int32_t getInt() { return static_cast<std::int32_t>(getWord()); }
    float getFloat() { return std::bit_cast<float>(getWord()); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset{0};
};
