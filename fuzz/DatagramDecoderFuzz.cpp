// Feeds arbitrary bytes to the datagram decoder as the reader thread does, and every complete datagram to
// the payload parsers of the dispatcher. Nothing may read past a buffer, and a datagram whose checksum
// holds must encode back to the same bytes.
#include "Datagram.h"
#include "DatagramAssembler.h"
#include "DiagnosticList.h"
#include "PositionReply.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Vantrel::Board;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DatagramAssembler assembler;
    for (std::size_t at = 0; at < size; ++at) {
        if (assembler.feed(data[at]) != DatagramAssembler::Step::kComplete)
            continue;
        const DatagramView datagram = assembler.datagram();
        // A copy of exactly the datagram's size, so that a read past it is caught.
        const std::vector<std::uint8_t> bytes(datagram.bytes, datagram.bytes + datagram.size());
        const DatagramView copy{bytes.data()};
        if (copy.type() == 0x00 || copy.type() == kResyncByte)
            std::abort();
        if (!DatagramChecksumValid(copy))
            continue;
        std::vector<std::uint8_t> encoded(kDatagramMaxSize);
        const std::size_t length =
            EncodeDatagram(copy.type(), copy.sequence(), copy.payload(), copy.length(), encoded.data());
        if (length != bytes.size() || std::memcmp(encoded.data(), bytes.data(), length) != 0)
            std::abort();
        const std::vector<std::uint8_t> payload(copy.payload(), copy.payload() + copy.length());
        for (std::uint8_t kind = 0; kind <= 7; ++kind) {
            const PositionReply reply =
                PositionReply::parse(kind, payload.data(), payload.size(), kind % 2 == 0);
            if (reply.countCount < 0 || reply.countCount > 4)
                std::abort();
        }
        FormatDiagnosticList(payload.data(), payload.size(), 1000, 5);
    }
    return 0;
}
