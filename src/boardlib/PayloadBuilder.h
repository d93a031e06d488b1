#pragma once

#include "ByteOrder.h"
#include "Datagram.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Vantrel::Board {

// A request payload written field by field, big-endian, in the order the board reads it. A field that
// would not fit the 255 payload bytes marks the payload as overlong instead of being cut.
class PayloadBuilder {
public:
    PayloadBuilder& byte(std::uint8_t value) {
        if (room(1))
            m_bytes[m_length++] = value;
        return *this;
    }
    PayloadBuilder& u16(std::uint16_t value) {
        if (room(2))
            WriteBigEndian16(&m_bytes[advance(2)], value);
        return *this;
    }
    PayloadBuilder& u32(std::uint32_t value) {
        if (room(4))
            WriteBigEndian32(&m_bytes[advance(4)], value);
        return *this;
    }
    PayloadBuilder& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    PayloadBuilder& f32(float value) { return u32(std::bit_cast<std::uint32_t>(value)); }
    PayloadBuilder& bytes(const std::uint8_t* data, std::size_t count) {
        if (!room(count))
            return *this;
        for (std::size_t at = 0; at < count; ++at)
            m_bytes[m_length++] = data[at];
        return *this;
    }

    const std::uint8_t* data() const { return m_bytes.data(); }
    std::uint8_t length() const { return static_cast<std::uint8_t>(m_length); }
    bool overlong() const { return m_overlong; }

private:
    bool room(std::size_t count) {
        if (m_length + count <= kDatagramMaxPayload)
            return true;
        m_overlong = true;
        return false;
    }
    std::size_t advance(std::size_t count) {
        const std::size_t at = m_length;
        m_length += count;
        return at;
    }

    std::array<std::uint8_t, kDatagramMaxPayload> m_bytes{};
    std::size_t m_length = 0;
    bool m_overlong = false;
};

} // namespace Vantrel::Board
