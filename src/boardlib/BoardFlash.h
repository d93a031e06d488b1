#pragma once

#include <atomic>
#include <cstdint>

namespace Vantrel::Board {

class BoardLink;

// The board's flash memory: reading and programming ranges, erasing (with and without waiting for the
// board's answer), a checksum over a range, loading the FPGA from flash and jumping to an image, and the
// parameter area (analog calibrations, force resolutions) written through the program datagram.
//
// Addresses are the board's; a program datagram carries at most kMaxProgramBytes data bytes.
class BoardFlash {
public:
    static constexpr std::uint8_t kMaxProgramBytes = 251;
    static constexpr std::uint32_t kVoltChannel3Address = 0x1005C;
    static constexpr std::uint32_t kVoltChannel4Address = 0x10054;
    static constexpr std::uint32_t kForceSensor1Address = 0x1006C;
    static constexpr std::uint32_t kForceSensor2Address = 0x10064;
    static constexpr std::uint32_t kForceOtherAddress = 0x10074;
    static constexpr std::uint32_t kStandModelAddress = 0x1007E;

    explicit BoardFlash(BoardLink& link);

    bool readRange(std::uint32_t address, std::uint8_t count, std::uint8_t* buffer);
    // Sends the data and returns after the flush; the board's answer is only logged.
    bool programRange(std::uint32_t address, std::uint8_t count, const std::uint8_t* data);
    bool eraseRange(std::uint32_t address, std::uint32_t length);
    // True when the board reported the erase done within `limitMs`. Meanwhile only erase datagrams go out.
    bool eraseRangeWait(std::uint32_t address, std::uint32_t length, std::uint32_t limitMs);
    bool checksum(std::uint32_t address, std::uint32_t length, std::uint32_t* sum);
    bool programFpga(std::uint32_t address);
    bool gotoImage(std::uint32_t address);

    // The parameter writes: no erase before (the area also holds the stand model byte and the other
    // calibrations); the board's program answer is awaited and the bytes are read back.
    bool setVoltResolution(float slope, float intercept, std::uint8_t channel);
    bool setForceResolution(std::int32_t value, float resolution, std::uint8_t sensorType);

private:
    // Programs `count` bytes, waits for the board's answer and compares what reads back.
    bool programVerified(const char* exportName, std::uint32_t address, std::uint8_t count,
                         const std::uint8_t* data);

    BoardLink& m_link;
    std::atomic<bool> m_eraseRunning{false};
};

} // namespace Vantrel::Board
