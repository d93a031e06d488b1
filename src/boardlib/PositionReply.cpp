/*
 * Decodes a position reply: big-endian 32-bit axis counts, as many as the board kind has, then a
 * 16-bit status.
 */
#include "PositionReply.h"

#include "ByteOrder.h"

namespace Vantrel::Board {

PositionReply PositionReply::parse(std::uint8_t boardKind, const std::uint8_t* payload, std::size_t length,
                                   bool countsWanted) {
    int counts = 1;
    switch (boardKind) {
    case 1:
        counts = 4;
        break;
    case 4:
    case 7:
        counts = 3;
        break;
    case 5:
    case 6:
        counts = 0;
        break;
    default:
        break;
    }
    if (!countsWanted)
        counts = 0;
    PositionReply reply;
    // For kind 1 with counts wanted the status starts at byte 16. An 18-byte reply fills
    // everything; a 16-byte one yields the counts but leaves the status at its initial value.
    const std::size_t statusAt = static_cast<std::size_t>(counts) * 4;
    if (length >= statusAt) {
        reply.countCount = counts;
        for (int axis = 0; axis < counts; ++axis)
            reply.counts[static_cast<std::size_t>(axis)] =
                static_cast<std::int32_t>(ReadBigEndian32(payload + axis * 4));
    }
    if (length >= statusAt + 2)
        reply.status = ReadBigEndian16(payload + statusAt);
    return reply;
}

} // namespace Vantrel::Board
