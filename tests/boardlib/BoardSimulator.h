#pragma once

#include "SimulatedCounterCard.h"
#include "SimulatedFlash.h"
#include "SimulatedWordFlash.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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
//
// Unless a responder says otherwise, the self-test (1) is answered with every field plus one and the JTAG
// requests as JtagAnswer tells.
//
// With a flash attached, the board answers the flash datagrams from it: program (19 and 27: address,
// data; answer the error code), erase (20: address, length; the code, after the flash's erase time),
// read (28: address, count; the bytes) and checksum (73: address, length; the 32-bit sum).
//
// While streaming, the board sends a stream datagram (249) per sample at the commanded rate (controller
// command 1010 in datagram 64, samples per second, 1 to 1000; 20 at first). Samples are made as the
// host looks at the chip (pump), each stamped with the tick it was due.
class BoardSimulator {
public:
    // kChannelB: the chip's second channel with the processor's boot line behind it. Its command engine
    // answers 0xAA with 0xFA 0xAA (unless echo is off); an "a" answers "a" (unless the boot side is
    // silent) and the next `bootBytes` bytes are the boot image, after which the engine listens again.
    enum class Mode { kEcho, kSilent, kBoard, kChannelB };
    void setChannelB(std::size_t bootBytes, bool engineEchoes = true, bool bootAnswers = true);
    std::vector<std::uint8_t> bootImage() const;
    struct Faults {
        int dropPercent = 0;
        int latePercent = 0;
        int duplicatePercent = 0;
        int badChecksumPercent = 0;
        int strayPercent = 0; // a 0x00 or 0x80 before the answer
        std::uint32_t lateMs = 4000;
        std::uint32_t seed = 1;
        std::set<std::uint8_t> types{}; // faults hit answers of these types only (empty = every answer)
        // Each answer's faults follow from the seed and its request (type and payload) alone, not from
        // how many answers went before: threads that race to the board then meet the same faults.
        bool byRequest = false;
        // Each type's answers draw from a stream of their own, seeded by the seed and the type: which
        // answers of a type meet faults follows from their order alone, however other types interleave.
        bool byType = false;
    };
    // The faults one answer meets.
    struct FaultPlan {
        bool drop = false;
        bool late = false;
        bool stray = false;
        std::uint8_t strayByte = 0;
        bool badChecksum = false;
        bool duplicate = false;
        bool lost() const { return drop || late || badChecksum; }
    };
    // The plan of a byRequest answer to `type` with `payload`.
    static FaultPlan PlanFor(const Faults& faults, std::uint8_t type,
                             const std::vector<std::uint8_t>& payload);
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
    // The payload of sample `index`, due at `tick`.
    using StreamSource = std::function<std::vector<std::uint8_t>(std::uint32_t index, std::uint32_t tick)>;
    // Everything the board sends in the streaming period of sample `index`, due at `tick`, in order: the
    // sample, and what changed with it (a datum before it); nothing while the controller pauses.
    struct Outgoing {
        std::uint8_t type;
        std::vector<std::uint8_t> payload;
    };
    using PeriodSource = std::function<std::vector<Outgoing>(std::uint32_t index, std::uint32_t tick)>;
    static constexpr int kDefaultStreamRate = 20;
    static constexpr std::uint32_t kStreamBacklogMs = 1000; // a host that reads nothing longer loses samples

    explicit BoardSimulator(Mode mode = Mode::kBoard);

    void setMode(Mode mode);
    void setResponder(Responder responder);
    void setFaults(const Faults& faults);
    void connect(HostSink sink);
    // Not owned; null detaches it.
    void setFlash(SimulatedFlash* flash);
    // The processor's word flash for the firmware loader (not owned; null detaches it): while attached it
    // answers program (27), erase (20) and checksum (73) in place of the byte flash.
    void setWordFlash(SimulatedWordFlash* flash);
    // The counter card in host-bus mode (not owned; null detaches it): while attached it takes every byte
    // and answers in place of the board.
    void setCounterCard(SimulatedCounterCard* card);

    void setStreaming(bool on, std::uint32_t now);
    void setStreamSource(StreamSource source);
    // In place of the stream source; called with the board's lock held, so it must not call the board.
    void setPeriodSource(PeriodSource source);
    int streamRate() const;
    std::uint32_t samplesSent() const;
    // Sends the samples due up to `now`.
    void pump(std::uint32_t now);
    // The default sample: 26 bytes, step = index, controller time = tick, position = index / 100 mm,
    // force = index / 2 N, input word = index & 0xFF, status 0, extensometer 1 = 1 + index / 1000,
    // extensometer 2 = 2.
    static std::vector<std::uint8_t> DefaultSample(std::uint32_t index, std::uint32_t tick);

    // The JTAG answers: 79 the input pins kJtagInputs, 83 TMS XOR TDI, 84 the bit count's low byte, 85 the
    // data shifted in, inverted, and 86 the state; nothing for another type.
    static constexpr std::uint8_t kJtagInputs = 0x5A;
    static std::optional<std::vector<std::uint8_t>> JtagAnswer(std::uint8_t type,
                                                               const std::vector<std::uint8_t>& body);
    // The board's answer to the datagram self-test: every field of the pattern plus one.
    static std::vector<std::uint8_t> SelfTestAnswer(const std::vector<std::uint8_t>& pattern);

    // Bytes from the host.
    void receive(const std::uint8_t* bytes, std::size_t count);
    // A datagram the board sends unasked (bad checksum on request).
    void send(std::uint8_t type, const std::vector<std::uint8_t>& payload, bool badChecksum = false,
              std::uint32_t delayMs = 0);

    std::vector<Received> received() const;
    int answersDropped() const;
    // Answers of `type` that the faults lost to the host: dropped, sent late or with a bad checksum.
    int answersLost(std::uint8_t type) const;

    static std::uint8_t Checksum(const std::vector<std::uint8_t>& frame);
    // The board's own big-endian fields, for the simulated boards built on this one.
    static std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at);
    static void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t value);
    static void PutFloat(std::vector<std::uint8_t>& bytes, float value);

private:
    std::vector<std::uint8_t> frame(std::uint8_t type, const std::vector<std::uint8_t>& payload,
                                    bool badChecksum);
    static bool Roll(std::mt19937& random, int percent);
    static FaultPlan Plan(const Faults& faults, std::mt19937& random);
    // With m_lock held: the stream of draws of `type`'s answers.
    std::mt19937& typeRandom(std::uint8_t type);
    // With m_lock held: the flash's answer to a flash datagram, or nothing for another type.
    std::optional<std::vector<std::uint8_t>>
    flashAnswer(std::uint8_t type, const std::vector<std::uint8_t>& body, std::uint32_t& delayMs);
    // With m_lock held: the word flash's answer; `silent` when the request gets none.
    std::optional<std::vector<std::uint8_t>>
    wordFlashAnswer(std::uint8_t type, const std::vector<std::uint8_t>& body, bool& silent);
    // With m_lock held: the responder's answer, else the default one.
    std::optional<std::vector<std::uint8_t>> answer(std::uint8_t type, const std::vector<std::uint8_t>& body);
    void noteCommand(const std::vector<std::uint8_t>& body);

    mutable std::mutex m_lock;
    Mode m_mode;
    Responder m_responder;
    Faults m_faults;
    std::mt19937 m_random{1};
    std::map<std::uint8_t, std::mt19937> m_typeRandoms;
    HostSink m_sink;
    std::vector<std::uint8_t> m_incoming;
    std::vector<Received> m_received;
    std::uint8_t m_sequence = 0;
    std::int32_t m_position = 0;
    int m_dropped = 0;
    std::array<int, 256> m_lost{};
    SimulatedFlash* m_flash = nullptr;
    SimulatedWordFlash* m_wordFlash = nullptr;
    SimulatedCounterCard* m_counterCard = nullptr;
    bool m_streaming = false;
    int m_streamRate = kDefaultStreamRate;
    std::uint32_t m_streamStart = 0; // tick of sample m_streamBase
    std::uint32_t m_streamBase = 0;
    std::uint32_t m_streamIndex = 0; // next sample
    bool m_rateChanged = false;
    StreamSource m_streamSource;
    PeriodSource m_periodSource;
    std::size_t m_bootBytes = 0;
    bool m_engineEchoes = true;
    bool m_bootAnswers = true;
    bool m_inBoot = false;
    std::vector<std::uint8_t> m_bootImage;
};
