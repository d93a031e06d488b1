/*
 * Models flash memory in a byte vector that starts out erased. Erasing, programming and reading
 * check the range before they touch a byte, so a refused call changes nothing. Forced errors, the
 * erase delay and the erase count sit beside the bytes under one lock.
 */
#include "SimulatedFlash.h"

#include <algorithm>

SimulatedFlash::SimulatedFlash(std::uint32_t size) : m_bytes(size, 0xFF) {}

bool SimulatedFlash::inRange(std::uint32_t address, std::uint64_t count) const {
    // Added in 64 bits because 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass. A range may
    // end exactly at the size.
    return static_cast<std::uint64_t>(address) + count <= m_bytes.size();
}

std::uint8_t SimulatedFlash::erase(std::uint32_t address, std::uint32_t length) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // The forced error comes before the range check and is not counted as an erase.
    if (m_eraseError != kOk)
        return m_eraseError;
    if (!inRange(address, length))
        return kOutOfRange;
    std::fill_n(m_bytes.begin() + address, length, 0xFF);
    ++m_erases;
    return kOk;
}

std::uint8_t SimulatedFlash::program(std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_programError != kOk)
        return m_programError;
    if (!inRange(address, count))
        return kOutOfRange;
    for (std::size_t at = 0; at < count; ++at)
        m_bytes[address + at] &= data[at];
    return kOk;
}

bool SimulatedFlash::read(std::uint32_t address, std::size_t count, std::vector<std::uint8_t>& bytes) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!inRange(address, count))
        return false;
    bytes.assign(m_bytes.begin() + address, m_bytes.begin() + address + count);
    return true;
}

std::uint32_t SimulatedFlash::checksum(std::uint32_t address, std::uint32_t length) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::uint32_t sum = 0;
    // A range beyond the end is cut off there instead of refused, so the sum covers just the bytes
    // that exist. Four erased bytes give 1020.
    for (std::uint64_t at = address; at < static_cast<std::uint64_t>(address) + length && at < m_bytes.size();
         ++at)
        sum += m_bytes[at];
    return sum;
}

void SimulatedFlash::refuseErase(std::uint8_t code) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_eraseError = code;
}

void SimulatedFlash::refuseProgram(std::uint8_t code) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_programError = code;
}

void SimulatedFlash::setEraseMs(std::uint32_t ms) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Only stored here: `erase` itself does not wait, so the delay is up to whoever asks for it.
    m_eraseMs = ms;
}

std::uint32_t SimulatedFlash::eraseMs() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_eraseMs;
}

std::vector<std::uint8_t> SimulatedFlash::bytes(std::uint32_t address, std::size_t count) const {
    std::vector<std::uint8_t> out;
    // `read` takes the lock, so this must not. Out of range, the result stays empty.
    read(address, count, out);
    return out;
}

void SimulatedFlash::preset(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Copies instead of combining, so unlike `program` it can also set bits; a range that does not
    // fit is ignored.
    if (inRange(address, bytes.size()))
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + address);
}

int SimulatedFlash::eraseCount() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_erases;
}
