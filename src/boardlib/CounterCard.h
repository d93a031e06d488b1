#pragma once

#include <atomic>
#include <cstdint>

namespace Vantrel::Board {

class BoardLink;

// The two-axis counter card without processor: two 24-bit encoder counters behind the USB chip in its
// host-bus mode. Registers are read with 0x90 <register> 0x87 and written with 0x92 <register> <value>,
// each under "DGLock"; every register the library trusts is read by vote. The reader thread polls the
// counts and the status on every pass instead of asking for positions.
class CounterCard {
public:
    static constexpr std::uint8_t kStatusErrors = 0x03;
    static constexpr std::uint8_t kStatusMarkAxis0 = 0x10;
    static constexpr std::uint8_t kStatusMarkAxis1 = 0x20;
    // In the error bits: three reads of one register that all differ.
    static constexpr std::uint8_t kVoteFailed = 0x80;
    // In the error byte of a read that could not be made (no "DGLock", no answer, an endless answer).
    static constexpr std::uint8_t kNotRead = 0x40;

    explicit CounterCard(BoardLink& link);

    // Opening: sets the chip up for the host bus and synchronises its command engine (result not used by
    // the caller).
    bool enterHostBusMode();
    // The reader thread's pass: counts, status and reference marks; then the status into the comm status.
    void readerPass();

    // Exports.
    bool fpgaVersion(std::uint8_t* revision);
    bool motherboardVersion(std::uint8_t* revision);
    // False when "AxisLock" was not had (nothing written).
    bool counts(std::int32_t* axis0, std::int32_t* axis1, std::uint16_t* status);
    bool enableReferenceMarks(std::uint8_t mask);
    bool configureRefMarks(std::uint8_t configuration);

    // One register; `error` 0 when it was read.
    std::uint8_t readHostBusByte(std::uint8_t address, std::uint8_t& error);
    // Read twice, and a third time when the two differ; errors of every read are ORed into `errors`.
    std::uint8_t readByVote(std::uint8_t address, std::uint8_t& errors);
    // False when "DGLock" was not had (logged).
    bool writeHostBusByte(std::uint8_t address, std::uint8_t value);

    // A 24-bit two's-complement count.
    static std::int32_t SignExtend24(std::uint32_t value) {
        return static_cast<std::int32_t>(value << 8) >> 8;
    }

private:
    // Counts and status (GetCountsTwoAxisBoard); false after a read error, which also closes the link.
    bool readCounts(std::uint16_t& status);
    std::int32_t readCount(std::uint8_t highRegister, std::uint8_t& errors);
    // Reads and drops what waits, in parts of `part` bytes; the bytes read.
    std::uint32_t drain(std::uint32_t part);
    bool synchroniseAttempt();
    void logReferenceEnable();

    BoardLink& m_link;
    std::atomic<std::uint8_t> m_referenceEnable{0};
};

} // namespace Vantrel::Board
