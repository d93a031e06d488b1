#pragma once

#include "PayloadBuilder.h"

#include <cstddef>
#include <cstdint>

namespace Vantrel::Board {

// The controller command as the library reads it from the caller's 28 little-endian bytes (int32 kind,
// step, third field and command code, three floats), and its 20-byte datagram-64 payload: low 16 bits
// of the step, the third field, low 16 bits of the code, the three floats. The kind is not sent.
struct ControllerCommandRecord {
    static constexpr std::size_t kByteSize = 28;
    static constexpr std::size_t kPayloadSize = 20;
    static constexpr std::int32_t kNotLogged = 1032;
    static constexpr std::int32_t kZeroExtensometer1 = 1056;
    static constexpr std::int32_t kZeroExtensometer2 = 1059;

    static ControllerCommandRecord fromBytes(const std::uint8_t* bytes);
    PayloadBuilder payload() const;

    std::int32_t kind = 0;
    std::int32_t step = 0;
    std::int32_t third = 0;
    std::int32_t code = 0;
    float data[3] = {0.0f, 0.0f, 0.0f};
};

static_assert(ControllerCommandRecord::kByteSize == 4 * 4 + 3 * 4);
static_assert(ControllerCommandRecord::kPayloadSize == 2 + 4 + 2 + 3 * 4);

} // namespace Vantrel::Board
