/*
 * Builds datagrams for the wire and tests received ones, with one checksum function behind both so
 * that the two sides cannot drift apart.
 */
#include "Datagram.h"

#include <cstring>

namespace Vantrel::Board {

std::uint8_t DatagramChecksum(std::uint8_t type, std::uint8_t length, std::uint8_t sequence,
                              const std::uint8_t* payload) {
    unsigned sum = static_cast<unsigned>(type) + length + sequence;
    for (std::size_t i = 0; i < length; ++i)
        sum += payload[i];
    // The sum is kept wide and cut to its low byte here: type 9, length 1, sequence 0 and payload
    // 0x05 add up to 0x0F, which gives 0xF0.
    return static_cast<std::uint8_t>(~sum);
}

bool DatagramChecksumValid(const DatagramView& datagram) {
    return DatagramChecksum(datagram.type(), datagram.length(), datagram.sequence(), datagram.payload()) ==
           datagram.checksum();
}

std::size_t EncodeDatagram(std::uint8_t type, std::uint8_t sequence, const std::uint8_t* payload,
                           std::uint8_t length, std::uint8_t* out) {
    out[0] = type;
    out[1] = length;
    out[2] = sequence;
    if (length > 0)
        std::memcpy(out + kDatagramHeaderSize, payload, length);
    out[3] = DatagramChecksum(type, length, sequence, out + kDatagramHeaderSize);
    return kDatagramHeaderSize + length;
}

} // namespace Vantrel::Board
