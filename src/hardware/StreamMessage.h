#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// One sample of the controller stream: sixteen 32-bit fields, the same 64 bytes little-endian on the
// stream pipe. The members carry the short keys under which run files store them.
class StreamMessage {
public:
    static constexpr std::size_t kByteSize = 64;
    static constexpr std::int32_t kRecordKind = 2;
    using Bytes = std::array<std::uint8_t, kByteSize>;

    // The pipe and file form, field by field in key order.
    Bytes toBytes() const;

    // The first 64 bytes of `bytes`; nothing when fewer arrived.
    static std::optional<StreamMessage> fromBytes(std::span<const std::uint8_t> bytes);

    bool operator==(const StreamMessage&) const = default;

    std::int32_t m_mv{kRecordKind}; // record kind
    std::int32_t m_tn{0};           // test number
    std::int32_t m_sn{0};           // step number
    std::int32_t m_ts{0};           // controller time in ms, wraps as an unsigned count
    float m_wl{0};                  // raw load, N
    float m_l{0};                   // load from the load datum, or the error number while 0x2000 is set
    float m_wd{0};                  // raw position, mm
    float m_d{0};                   // distance from the distance datum, mm
    float m_v{0};                   // velocity, mm/min
    std::int32_t m_i{0};            // input and output line word
    float m_e1{0};                  // extensometer 1
    float m_e2{0};                  // extensometer 2 or the mass channel
    std::int32_t m_s{0};            // controller status bits
    std::int32_t m_cc{0};           // carried unchanged
    float m_fd{0};                  // distance used by the test, filled on intake
    std::int32_t m_ex{0};           // extensometer presence bits
};

static_assert(sizeof(float) == 4 && sizeof(StreamMessage) == StreamMessage::kByteSize);
