#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <vector>

// The controller board at the far end of the simulated chip. It frames datagrams with its own code (not
// the library's), so a fault in the library's framing cannot hide behind a shared one. Like the real
// board it echoes no sequence number: replies carry the type only, with the board's own count.
//
// kEcho sends back every byte it gets; kSilent sends nothing; kBoard echoes 0x80 between datagrams and
// answers every well-formed datagram through the responder (by default: the request's payload, and for
// the position request a count and a status word). Faults apply to those answers.
class BoardSimulator {
public:
    enum class Mode { kEcho, kSilent, kBoard };
    struct Faults {
        int dropPercent = 0;
        int latePercent = 0;
        int duplicatePercent = 0;
        int badChecksumPercent = 0;
        int strayPercent = 0; // a 0x00 or 0x80 before the answer
        std::uint32_t lateMs = 4000;
        std::uint32_t seed = 1;
        std::set<std::uint8_t> types{}; // faults hit answers of these types only (empty = every answer)
    };
    struct Received {
        std::uint8_t type;
        std::uint8_t sequence;
        std::vector<std::uint8_t> payload;
    };
    // The answer's payload, or nothing for no answer.
    using Responder = std::function<std::optional<std::vector<std::uint8_t>>(
        std::uint8_t type, const std::vector<std::uint8_t>& payload)>;
    // Hands bytes to the host side, arriving after a delay.
    using HostSink = std::function<void(const std::vector<std::uint8_t>& bytes, std::uint32_t delayMs)>;

    explicit BoardSimulator(Mode mode = Mode::kBoard);

    void setMode(Mode mode);
    void setResponder(Responder responder);
    void setFaults(const Faults& faults);
    void connect(HostSink sink);

    // Bytes from the host.
    void receive(const std::uint8_t* bytes, std::size_t count);
    // A datagram the board sends unasked (bad checksum on request).
    void send(std::uint8_t type, const std::vector<std::uint8_t>& payload, bool badChecksum = false,
              std::uint32_t delayMs = 0);

    std::vector<Received> received() const;
    int answersDropped() const;

    static std::uint8_t Checksum(const std::vector<std::uint8_t>& frame);

private:
    std::vector<std::uint8_t> frame(std::uint8_t type, const std::vector<std::uint8_t>& payload,
                                    bool badChecksum);
    bool roll(int percent);

    mutable std::mutex m_lock;
    Mode m_mode;
    Responder m_responder;
    Faults m_faults;
    std::mt19937 m_random{1};
    HostSink m_sink;
    std::vector<std::uint8_t> m_incoming;
    std::vector<Received> m_received;
    std::uint8_t m_sequence = 0;
    std::int32_t m_position = 0;
    int m_dropped = 0;
};
