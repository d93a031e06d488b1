/*
 * Interprets the host's byte stream as counter card commands and returns the answer bytes.
 * `receive` collects bytes until a command is complete, then reads or writes through a table of
 * 256 registers. Tests prepare registers, queued values and padding beforehand and inspect the
 * recorded writes and read counts afterwards, all under the same lock.
 */
#include "SimulatedCounterCard.h"

namespace {

constexpr std::uint8_t kRead = 0x90;
constexpr std::uint8_t kWrite = 0x92;
constexpr std::uint8_t kSendImmediate = 0x87;

} // namespace

void SimulatedCounterCard::setRegister(std::uint8_t address, std::uint8_t value) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_registers[address] = value;
}

void SimulatedCounterCard::queueReads(std::uint8_t address, std::vector<std::uint8_t> values) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Appended, so values queued by an earlier call are still given first.
    m_queued[address].insert(m_queued[address].end(), values.begin(), values.end());
}

void SimulatedCounterCard::padAnswers(std::uint8_t address, int count) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_padded[address] = count;
}

// Stores the low 24 bits in two's complement, high byte first, in every second register: -2 gives
// 0xFF, 0xFF and 0xFE. `setRegister` takes the lock for each byte, so this must not hold it.
void SimulatedCounterCard::setCount(std::uint8_t highRegister, std::int32_t count) {
    const auto bits = static_cast<std::uint32_t>(count);
    setRegister(highRegister, static_cast<std::uint8_t>(bits >> 16));
    setRegister(static_cast<std::uint8_t>(highRegister + 2), static_cast<std::uint8_t>(bits >> 8));
    setRegister(static_cast<std::uint8_t>(highRegister + 4), static_cast<std::uint8_t>(bits));
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> SimulatedCounterCard::writes() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_writes;
}

int SimulatedCounterCard::reads(std::uint8_t address) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_reads.find(address);
    return found == m_reads.end() ? 0 : found->second;
}

// The caller holds `m_lock`. Each call counts as a read and uses up one queued value if there is
// one; the register itself stays unchanged.
std::uint8_t SimulatedCounterCard::readRegister(std::uint8_t address) {
    ++m_reads[address];
    std::deque<std::uint8_t>& queued = m_queued[address];
    if (queued.empty())
        return m_registers[address];
    const std::uint8_t value = queued.front();
    queued.pop_front();
    return value;
}

std::vector<std::uint8_t> SimulatedCounterCard::receive(const std::uint8_t* bytes, std::size_t count) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::vector<std::uint8_t> answer;
    for (std::size_t at = 0; at < count; ++at) {
        // The partial command is a member, so one split over two calls is completed by the second.
        m_command.push_back(bytes[at]);
        const std::uint8_t command = m_command[0];
        if (command == kSendImmediate) {
            m_command.clear();
        } else if (command == kRead) {
            if (m_command.size() < 2)
                continue;
            const std::uint8_t value = readRegister(m_command[1]);
            int& padded = m_padded[m_command[1]];
            const std::size_t size = padded > 0 ? 4 : 2;
            if (padded > 0)
                --padded;
            // The value is repeated in every byte, two or four times, so the last byte holds it
            // whatever the size.
            answer.insert(answer.end(), size, value);
            m_command.clear();
        } else if (command == kWrite) {
            if (m_command.size() < 3)
                continue;
            const std::uint8_t address = m_command[1];
            const std::uint8_t value = m_command[2];
            // The value goes into the record only; a later read of this register does not return
            // it.
            m_writes.emplace_back(address, value);
            // The masks leave the other status bits alone: 0x33 becomes 0x03 after a write to 2,
            // or 0x30 after one to 4.
            if (address == 2)
                m_registers[20] &= static_cast<std::uint8_t>(~0x30);
            else if (address == 4)
                m_registers[20] &= static_cast<std::uint8_t>(~0x03);
            m_command.clear();
        } else {
            // An unknown byte is used up alone, so the next one starts a new command.
            answer.push_back(0xFA);
            answer.push_back(command);
            m_command.clear();
        }
    }
    return answer;
}
