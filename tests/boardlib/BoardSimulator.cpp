#include "BoardSimulator.h"

BoardSimulator::BoardSimulator(Mode mode) : m_mode(mode) {}

void BoardSimulator::setMode(Mode mode) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_mode = mode;
    m_incoming.clear();
}

void BoardSimulator::setResponder(Responder responder) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_responder = std::move(responder);
}

void BoardSimulator::setFaults(const Faults& faults) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_faults = faults;
    m_random.seed(faults.seed);
}

void BoardSimulator::connect(HostSink sink) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_sink = std::move(sink);
}

std::uint8_t BoardSimulator::Checksum(const std::vector<std::uint8_t>& frame) {
    int sum = 0;
    for (std::size_t at = 0; at < frame.size(); ++at) {
        if (at != 3)
            sum += frame[at];
    }
    return static_cast<std::uint8_t>(0xFF - (sum % 256));
}

std::vector<std::uint8_t> BoardSimulator::frame(std::uint8_t type, const std::vector<std::uint8_t>& payload,
                                                bool badChecksum) {
    std::vector<std::uint8_t> bytes{type, static_cast<std::uint8_t>(payload.size()), ++m_sequence, 0};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes[3] = Checksum(bytes);
    if (badChecksum)
        bytes[3] ^= 0x5A;
    return bytes;
}

bool BoardSimulator::roll(int percent) {
    return percent > 0 && std::uniform_int_distribution<int>(0, 99)(m_random) < percent;
}

void BoardSimulator::receive(const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::pair<std::vector<std::uint8_t>, std::uint32_t>> out;
    HostSink sink;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        sink = m_sink;
        if (m_mode == Mode::kSilent)
            return;
        if (m_mode == Mode::kEcho) {
            out.push_back({std::vector<std::uint8_t>(bytes, bytes + count), 0});
        } else {
            for (std::size_t at = 0; at < count; ++at) {
                const std::uint8_t byte = bytes[at];
                if (m_incoming.empty() && byte == 0x80) {
                    out.push_back({{0x80}, 0});
                    continue;
                }
                if (m_incoming.empty() && byte == 0x00)
                    continue;
                m_incoming.push_back(byte);
                if (m_incoming.size() < 4 || m_incoming.size() < 4u + m_incoming[1])
                    continue;
                std::vector<std::uint8_t> request;
                request.swap(m_incoming);
                if (Checksum(request) != request[3])
                    continue; // a broken request is ignored, as the board does
                m_received.push_back(
                    {request[0], request[2], std::vector<std::uint8_t>(request.begin() + 4, request.end())});
                std::optional<std::vector<std::uint8_t>> payload;
                const std::vector<std::uint8_t> body(request.begin() + 4, request.end());
                if (m_responder) {
                    payload = m_responder(request[0], body);
                } else if (request[0] == 2) {
                    ++m_position;
                    payload = std::vector<std::uint8_t>{static_cast<std::uint8_t>(m_position >> 24),
                                                        static_cast<std::uint8_t>(m_position >> 16),
                                                        static_cast<std::uint8_t>(m_position >> 8),
                                                        static_cast<std::uint8_t>(m_position),
                                                        0,
                                                        0};
                } else {
                    payload = body;
                }
                if (!payload)
                    continue;
                const Faults none{};
                const Faults& faults =
                    m_faults.types.empty() || m_faults.types.count(request[0]) ? m_faults : none;
                if (roll(faults.dropPercent)) {
                    ++m_dropped;
                    continue;
                }
                const std::uint32_t delay = roll(faults.latePercent) ? faults.lateMs : 0;
                std::vector<std::uint8_t> answerBytes;
                if (roll(faults.strayPercent))
                    answerBytes.push_back(roll(50) ? 0x00 : 0x80);
                const std::vector<std::uint8_t> reply =
                    frame(request[0], *payload, roll(faults.badChecksumPercent));
                answerBytes.insert(answerBytes.end(), reply.begin(), reply.end());
                if (roll(faults.duplicatePercent))
                    answerBytes.insert(answerBytes.end(), reply.begin(), reply.end());
                out.push_back({answerBytes, delay});
            }
        }
    }
    if (!sink)
        return;
    for (const auto& [chunk, delay] : out)
        sink(chunk, delay);
}

void BoardSimulator::send(std::uint8_t type, const std::vector<std::uint8_t>& payload, bool badChecksum,
                          std::uint32_t delayMs) {
    HostSink sink;
    std::vector<std::uint8_t> bytes;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        sink = m_sink;
        bytes = frame(type, payload, badChecksum);
    }
    if (sink)
        sink(bytes, delayMs);
}

std::vector<BoardSimulator::Received> BoardSimulator::received() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_received;
}

int BoardSimulator::answersDropped() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_dropped;
}
