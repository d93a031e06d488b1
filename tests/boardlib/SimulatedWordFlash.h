#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

// The program flash of the board's processor as the firmware loader sees it: 16-bit words at word
// addresses from `base` on. Erased words read 0xFFFF; programming can only clear bits; a chunk's bytes
// fill words high byte first; the checksum of a range is the 32-bit sum of its words unless another rule
// is set. Answers are the board's error codes (0 = done). Fault knobs let a test break each step of an
// update.
class SimulatedWordFlash {
public:
    static constexpr std::uint8_t kOk = 0;
    static constexpr std::uint8_t kOutOfRange = 2;
    static constexpr std::uint8_t kOddCount = 3;

    SimulatedWordFlash(std::uint32_t base, std::uint32_t words);

    std::uint8_t erase(std::uint32_t wordAddress, std::uint32_t words);
    // Nothing when the chunk gets no answer (the silent-chunk fault).
    std::optional<std::uint8_t> program(std::uint32_t wordAddress, const std::uint8_t* data,
                                        std::size_t count);
    std::uint32_t checksum(std::uint32_t wordAddress, std::uint32_t words) const;
    // The board's checksum over the words of a range (those outside the flash left out).
    using ChecksumRule = std::function<std::uint32_t(std::span<const std::uint16_t> words)>;
    void setChecksumRule(ChecksumRule rule);

    // Faults: erases answer `code` and erase nothing; chunk number `index` (0 = first) gets no answer;
    // the reported checksum is off by `delta`.
    void refuseErase(std::uint8_t code);
    void silenceChunk(int index);
    void skewChecksum(std::uint32_t delta);

    // For tests: the words of a range as bytes (high byte first), and what the requests asked.
    std::vector<std::uint8_t> bytes(std::uint32_t wordAddress, std::uint32_t words) const;
    struct Range {
        std::uint32_t wordAddress;
        std::uint32_t words;
        bool operator==(const Range&) const = default;
    };
    std::vector<Range> erases() const;
    std::vector<Range> checksums() const;
    int chunks() const;

private:
    bool inRange(std::uint32_t wordAddress, std::uint64_t words) const;

    mutable std::mutex m_lock;
    std::uint32_t m_base;
    std::vector<std::uint16_t> m_words;
    std::uint8_t m_eraseError = kOk;
    int m_silentChunk = -1;
    std::uint32_t m_checksumDelta = 0;
    ChecksumRule m_rule;
    std::vector<Range> m_erases;
    mutable std::vector<Range> m_checksums;
    int m_chunks = 0;
};
