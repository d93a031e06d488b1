/*
 * Keeps a word array behind one mutex and answers erase, program and checksum requests on it the
 * way flash would. Erases and checksums are logged, and chunks counted, before any fault or range
 * test, so a refused request still shows up afterwards. The fault setters store fields which later
 * requests read under the same lock.
 */
#include "SimulatedWordFlash.h"

#include <algorithm>

SimulatedWordFlash::SimulatedWordFlash(std::uint32_t base, std::uint32_t words)
    : m_base(base), m_words(words, 0xFFFF) {}

// Callers hold m_lock. The first test keeps the subtraction from wrapping, and the 64-bit sum does
// the same for a large count. With 16 words at base 0x100, 2 words at 0x10E fit (14 + 2 = 16) and
// 3 do not.
bool SimulatedWordFlash::inRange(std::uint32_t wordAddress, std::uint64_t words) const {
    return wordAddress >= m_base &&
           static_cast<std::uint64_t>(wordAddress - m_base) + words <= m_words.size();
}

std::uint8_t SimulatedWordFlash::erase(std::uint32_t wordAddress, std::uint32_t words) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_erases.push_back({wordAddress, words});
    if (m_eraseError != kOk)
        return m_eraseError;
    if (!inRange(wordAddress, words))
        return kOutOfRange;
    std::fill_n(m_words.begin() + (wordAddress - m_base), words, 0xFFFF);
    return kOk;
}

std::optional<std::uint8_t> SimulatedWordFlash::program(std::uint32_t wordAddress, const std::uint8_t* data,
                                                        std::size_t count) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Refused chunks count too, so the index is that of the request, not of the successful write.
    // The initial -1 matches no chunk. A silenced chunk leaves the words unchanged.
    if (m_chunks++ == m_silentChunk)
        return std::nullopt;
    if (count % 2 != 0)
        return kOddCount;
    if (!inRange(wordAddress, count / 2))
        return kOutOfRange;
    // AND only turns ones into zeros: bytes 0x12 0x34 over an erased word store 0x1234, and 0x00
    // 0xFF on top of that leaves 0x0034.
    for (std::size_t at = 0; at < count; at += 2)
        m_words[wordAddress - m_base + at / 2] &= static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
    return kOk;
}

std::uint32_t SimulatedWordFlash::checksum(std::uint32_t wordAddress, std::uint32_t words) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_checksums.push_back({wordAddress, words});
    std::vector<std::uint16_t> range;
    for (std::uint64_t at = wordAddress; at < static_cast<std::uint64_t>(wordAddress) + words; ++at)
        if (inRange(static_cast<std::uint32_t>(at), 1))
            range.push_back(m_words[at - m_base]);
    // The delta is added modulo 2^32, under a custom rule as well; 0xFFFFFFFF makes the answer one
    // too low.
    std::uint32_t sum = m_checksumDelta;
    if (m_rule)
        return sum + m_rule(range);
    for (const std::uint16_t word : range)
        sum += word;
    return sum;
}

void SimulatedWordFlash::setChecksumRule(ChecksumRule rule) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_rule = std::move(rule);
}

void SimulatedWordFlash::refuseErase(std::uint8_t code) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_eraseError = code;
}

void SimulatedWordFlash::silenceChunk(int index) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_silentChunk = index;
}

void SimulatedWordFlash::skewChecksum(std::uint32_t delta) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_checksumDelta = delta;
}

std::vector<std::uint8_t> SimulatedWordFlash::bytes(std::uint32_t wordAddress, std::uint32_t words) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::vector<std::uint8_t> out;
    // A range that does not fit whole gives an empty result, not its valid part.
    if (!inRange(wordAddress, words))
        return out;
    for (std::uint32_t at = 0; at < words; ++at) {
        const std::uint16_t word = m_words[wordAddress - m_base + at];
        out.push_back(static_cast<std::uint8_t>(word >> 8));
        out.push_back(static_cast<std::uint8_t>(word));
    }
    return out;
}

std::vector<SimulatedWordFlash::Range> SimulatedWordFlash::erases() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_erases;
}

std::vector<SimulatedWordFlash::Range> SimulatedWordFlash::checksums() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_checksums;
}

int SimulatedWordFlash::chunks() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_chunks;
}
