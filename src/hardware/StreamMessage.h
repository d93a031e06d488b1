#pragma once

#include "SmartCountedPtr.h"

#include <array>
#include <atomic>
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

// A sample's record and its count in one block of the sample pool: a counted sample costs one pointer
// where it is held and four bytes beside its record. Made only by MakeSample (SampleMaker.h).
struct CountedSampleBlock {
    std::atomic<std::int32_t> strong{1};
    StreamMessage record;
};

// Gives a block whose last reference went back to the pool.
void FreeCountedSample(CountedSampleBlock* block) noexcept;

// The counted pointer of a sample, with the general form's operations. Any thread may copy it or drop the
// last reference; the record itself is not guarded.
template <> class SmartCountedPtr<StreamMessage> {
public:
    SmartCountedPtr() noexcept = default;
    SmartCountedPtr(std::nullptr_t) noexcept {}
    // A sample is made by MakeSample, never adopted from a plain record.
    template <class U> explicit SmartCountedPtr(U* object) = delete;

    // Takes over the one reference a block is made with.
    static SmartCountedPtr adopt(CountedSampleBlock* block) noexcept {
        SmartCountedPtr made;
        made.m_block = block;
        return made;
    }

    SmartCountedPtr(const SmartCountedPtr& other) noexcept : m_block(other.m_block) {
        if (m_block)
            m_block->strong.fetch_add(1, std::memory_order_relaxed);
    }
    SmartCountedPtr(SmartCountedPtr&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    ~SmartCountedPtr() { reset(); }

    // The source's reference is taken before the old one is dropped, so self-assignment is harmless.
    SmartCountedPtr& operator=(const SmartCountedPtr& other) noexcept {
        if (other.m_block)
            other.m_block->strong.fetch_add(1, std::memory_order_relaxed);
        CountedSampleBlock* const previous = std::exchange(m_block, other.m_block);
        if (previous)
            release(previous);
        return *this;
    }
    SmartCountedPtr& operator=(SmartCountedPtr&& other) noexcept {
        if (this != &other) {
            reset();
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }

    void reset() noexcept {
        if (CountedSampleBlock* const previous = std::exchange(m_block, nullptr))
            release(previous);
    }

    StreamMessage* get() const noexcept { return m_block ? &m_block->record : nullptr; }
    std::int32_t useCount() const noexcept {
        return m_block ? m_block->strong.load(std::memory_order_relaxed) : 0;
    }
    explicit operator bool() const noexcept { return m_block != nullptr; }

    StreamMessage* operator->() const {
        if (!m_block)
            ThrowNullCountedPointer("operator->() NULL PTR", 56, typeid(StreamMessage).name());
        return &m_block->record;
    }
    StreamMessage& operator*() const {
        if (!m_block)
            ThrowNullCountedPointer("operator*() NULL PTR", 61, typeid(StreamMessage).name());
        return m_block->record;
    }

    friend bool operator==(const SmartCountedPtr& a, const SmartCountedPtr& b) noexcept {
        return a.m_block == b.m_block;
    }
    friend bool operator==(const SmartCountedPtr& a, std::nullptr_t) noexcept { return a.m_block == nullptr; }

private:
    static void release(CountedSampleBlock* block) noexcept {
        if (block->strong.fetch_sub(1, std::memory_order_acq_rel) == 1)
            FreeCountedSample(block);
    }

    CountedSampleBlock* m_block = nullptr;
};

static_assert(sizeof(SmartCountedPtr<StreamMessage>) == sizeof(void*));
