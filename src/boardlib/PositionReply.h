#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantrel::Board {

// The board's answer to the position request (type 2): axis counts by board kind, then a 16-bit status
// word. Fields that the payload is too short to hold are absent (no count, status 0).
struct PositionReply {
    int countCount = 0;
    std::array<std::int32_t, 4> counts{};
    std::uint16_t status = 0;

    // Without `countsWanted` (the axis lock was not had) no count is taken and the status word is
    // read at offset 0.
    static PositionReply parse(std::uint8_t boardKind, const std::uint8_t* payload, std::size_t length,
                               bool countsWanted);
};

} // namespace Vantrel::Board
