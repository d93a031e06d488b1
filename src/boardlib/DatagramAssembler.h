#pragma once

#include "Datagram.h"

#include <array>
#include <cstdint>

namespace Vantrel::Board {

// Rebuilds datagrams from the received byte stream, one byte at a time: a 0x00 or 0x80 where a datagram
// would start is dropped (0x80 inside a datagram is data); a datagram is complete once its length + 4
// bytes are in. The checksum is the receiver's to test.
class DatagramAssembler {
public:
    enum class Step { kNeedMore, kDropped, kComplete };

    // After kComplete, datagram() is valid until the next feed() or reset().
    Step feed(std::uint8_t byte);
    DatagramView datagram() const { return DatagramView{m_buffer.data()}; }
    // Bytes of the datagram being built (0 between datagrams).
    std::size_t count() const { return m_complete ? 0 : m_count; }
    void reset();

private:
    std::array<std::uint8_t, kDatagramMaxSize> m_buffer{};
    std::size_t m_count = 0;
    bool m_complete = false;
};

} // namespace Vantrel::Board
