#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The board's flash as the board simulator keeps it, for the flash exports and the firmware loader:
// erased bytes read 0xFF, programming can only clear bits (as NOR flash does), the checksum of a range
// is the 32-bit sum of its bytes. Every operation answers the board's error code (0 = done).
class SimulatedFlash {
public:
    static constexpr std::uint8_t kOk = 0;
    static constexpr std::uint8_t kOutOfRange = 2;

    explicit SimulatedFlash(std::uint32_t size = 0x20000);

    std::uint8_t erase(std::uint32_t address, std::uint32_t length);
    std::uint8_t program(std::uint32_t address, const std::uint8_t* data, std::size_t count);
    // Nothing when the range lies outside the flash.
    bool read(std::uint32_t address, std::size_t count, std::vector<std::uint8_t>& bytes) const;
    std::uint32_t checksum(std::uint32_t address, std::uint32_t length) const;

    // Faults: erases answer `code` instead of erasing (0 = erase again); programs answer `code`.
    void refuseErase(std::uint8_t code);
    void refuseProgram(std::uint8_t code);
    // The erase answer comes this long after the request.
    void setEraseMs(std::uint32_t ms);
    std::uint32_t eraseMs() const;

    // For tests: the bytes as they are, and bytes put there directly.
    std::vector<std::uint8_t> bytes(std::uint32_t address, std::size_t count) const;
    void preset(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    int eraseCount() const;

private:
    bool inRange(std::uint32_t address, std::uint64_t count) const;

    mutable std::mutex m_lock;
    std::vector<std::uint8_t> m_bytes;
    std::uint8_t m_eraseError = kOk;
    std::uint8_t m_programError = kOk;
    std::uint32_t m_eraseMs = 0;
    int m_erases = 0;
};
