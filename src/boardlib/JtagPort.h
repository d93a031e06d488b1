#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::Board {

class BoardLink;

// The board's two JTAG ports: a general port with shift and state operations and a device-programming
// port driven pin by pin ("DP"). Each export is one datagram; the board does the bit-level work. Bit
// strings travel packed into bytes as the caller packs them: n bits are ceil(n / 8) bytes. What the board
// returns lands in the 128-byte JTAG buffer.
class JtagPort {
public:
    static constexpr std::size_t kBufferBytes = 128;
    static constexpr std::uint16_t kMostShiftInOutBits = 1024; // the JTAG buffer
    static constexpr std::uint16_t kMostShiftInBits = 992;     // the 128-byte payload less 4 header bytes

    explicit JtagPort(BoardLink& link);

    bool setOut(std::uint8_t pins);
    bool getIn(std::uint8_t* pins);
    bool gotoState(std::uint8_t state, std::uint8_t second);
    // False (logged, nothing sent) for more than 992 bits.
    bool shiftIn(std::uint8_t first, std::uint16_t bits, const std::uint8_t* data, std::uint8_t fourth);
    // False (logged, nothing sent) for more than 1024 bits; `out` gets ceil(bits / 8) bytes.
    bool shiftInOut(std::uint16_t bits, const std::uint8_t* in, std::uint8_t* out);

    void dpInit();
    void dpTms(std::uint8_t tms);
    void dpTmsTdi(std::uint8_t tms, std::uint8_t tdi);
    // The TDO byte; 0 when the lock or the reply failed.
    std::uint8_t dpTmsTdiTdo(std::uint8_t tms, std::uint8_t tdi);

    static std::size_t BytesOf(std::uint16_t bits) { return (bits + 7u) / 8u; }

private:
    BoardLink& m_link;
};

} // namespace Vantrel::Board
