#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

// The two-axis counter card behind the chip in host-bus mode: 0x90 <register> reads a register, 0x92
// <register> <value> writes one, 0x87 sends what was read, and any other command byte is answered with
// 0xFA and the byte (0xAA is the synchronisation). In this model each read is answered with two bytes,
// the register's value last. Writing 2 clears the reference-mark bits (0x30) of the status register 20,
// writing 4 its error bits (0x03); other writes are only recorded.
//
// Knobs: reads of a register that give queued values before its own (disagreeing reads), and answers
// padded to four bytes.
class SimulatedCounterCard {
public:
    void setRegister(std::uint8_t address, std::uint8_t value);
    // The next reads of `address` give these values, in order, and then its own again.
    void queueReads(std::uint8_t address, std::vector<std::uint8_t> values);
    // The next `count` reads of `address` answer four bytes.
    void padAnswers(std::uint8_t address, int count);
    // Sets a 24-bit count in the three registers from `highRegister`.
    void setCount(std::uint8_t highRegister, std::int32_t count);

    std::vector<std::pair<std::uint8_t, std::uint8_t>> writes() const;
    int reads(std::uint8_t address) const;

    // Bytes from the host; the answer bytes.
    std::vector<std::uint8_t> receive(const std::uint8_t* bytes, std::size_t count);

private:
    std::uint8_t readRegister(std::uint8_t address);

    mutable std::mutex m_lock;
    std::array<std::uint8_t, 256> m_registers{};
    std::map<std::uint8_t, std::deque<std::uint8_t>> m_queued;
    std::map<std::uint8_t, int> m_reads;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> m_writes;
    std::vector<std::uint8_t> m_command;
    std::map<std::uint8_t, int> m_padded;
};
