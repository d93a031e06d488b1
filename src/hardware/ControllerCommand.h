#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// One controller command: seven 32-bit fields, the same 28 bytes little-endian on the command pipe.
// Flags and indexes travel as floats in the data fields.
struct ControllerCommand {
    static constexpr std::size_t kByteSize = 28;
    static constexpr std::int32_t kCommandKind = 2;
    using Bytes = std::array<std::uint8_t, kByteSize>;

    // The record the program sends: kind 2, step and value 0.
    static ControllerCommand make(std::int32_t code, float data1 = 0, float data2 = 0, float data3 = 0);

    Bytes toBytes() const;

    // The first 28 bytes of `bytes`; nothing when fewer arrived.
    static std::optional<ControllerCommand> fromBytes(std::span<const std::uint8_t> bytes);

    bool operator==(const ControllerCommand&) const = default;

    std::int32_t m_kind{kCommandKind};
    std::int32_t m_step{0};  // always sent as 0
    std::int32_t m_value{0}; // always sent as 0
    std::int32_t m_code{0};  // 1000-1061
    float m_data1{0};
    float m_data2{0};
    float m_data3{0};
};

static_assert(sizeof(float) == 4 && sizeof(ControllerCommand) == ControllerCommand::kByteSize);
