/*
 * Plays the board at the far end of the host's link. `receive` cuts the host's bytes into
 * datagrams of type, length, sequence, checksum and payload, finds an answer for each and applies
 * the configured faults, while `pump` makes the stream samples that are due and `send` pushes a
 * datagram unasked. All three hand their bytes to the sink given to `connect`; without one the
 * bytes are lost. State is guarded by `m_lock`, and the sink is called only after the lock is
 * released, so it may call back into the simulator.
 */
#include "BoardSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The simulator's own reading and writing of big-endian fields.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return BoardSimulator::WordAt(bytes, at);
}

// Whole samples from `start` to `now` at `rate` per second.
std::uint32_t SamplesBy(std::uint32_t start, std::uint32_t now, int rate) {
    // Rounds down: at 100 per second, 250 ms and 259 ms both give 25. The product is taken in 64
    // bits so it cannot overflow, and the unsigned difference stays right when the clock wraps.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(now - start) * rate) / 1000u);
}

} // namespace

// Reads without a bounds check: the caller must make sure that four bytes are there from `at` on.
std::uint32_t BoardSimulator::WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(bytes[at]) << 24) | (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
}

void BoardSimulator::PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void BoardSimulator::PutFloat(std::vector<std::uint8_t>& bytes, float value) {
    std::uint32_t word = 0;
    // The float's bit pattern is copied, not its value converted, so the host gets the same float
    // back from the four bytes.
    std::memcpy(&word, &value, sizeof word);
    PutWord(bytes, word);
}

BoardSimulator::BoardSimulator(Mode mode) : m_mode(mode) {}

// An empty optional means the type is not one of this group and `answer` goes on looking. An empty
// vector is different: it is a real answer with no payload.
std::optional<std::vector<std::uint8_t>> BoardSimulator::JtagAnswer(std::uint8_t type,
                                                                    const std::vector<std::uint8_t>& body) {
    switch (type) {
    case 79:
        return std::vector<std::uint8_t>{kJtagInputs};
    case 83:
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(body.size() >= 2 ? body[0] ^ body[1] : 0)};
    case 84:
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(body.size() >= 3 ? body[2] : 0)};
    case 85: {
        // Skips the first two bytes and inverts the rest, so a third byte of 0x0F comes back as
        // 0xF0. A body of two bytes or fewer gives an empty payload.
        std::vector<std::uint8_t> out;
        for (std::size_t at = 2; at < body.size(); ++at)
            out.push_back(static_cast<std::uint8_t>(~body[at]));
        return out;
    }
    case 86:
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(body.empty() ? 0 : body[0])};
    default:
        return std::nullopt;
    }
}

// Sends every field of the 18-byte pattern back plus one: two bytes, two 16-bit values, two 32-bit
// words and a float. Each wraps within its own width, so a first byte of 0xFF becomes 0x00 without
// carrying into the next. A shorter pattern comes back unchanged.
std::vector<std::uint8_t> BoardSimulator::SelfTestAnswer(const std::vector<std::uint8_t>& pattern) {
    if (pattern.size() < 18)
        return pattern;
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(pattern[0] + 1),
                                    static_cast<std::uint8_t>(pattern[1] + 1)};
    const auto half = [&](std::size_t at) {
        return static_cast<std::uint16_t>((pattern[at] << 8) | pattern[at + 1]);
    };
    for (const std::size_t at : {2u, 4u}) {
        const auto value = static_cast<std::uint16_t>(half(at) + 1);
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    PutWord(bytes, Word(pattern, 6) + 1);
    PutWord(bytes, Word(pattern, 10) + 1);
    float value = 0.0f;
    const std::uint32_t word = Word(pattern, 14);
    std::memcpy(&value, &word, sizeof value);
    PutFloat(bytes, value + 1.0f);
    return bytes;
}

// Builds 26 bytes derived from the index, so a test can work out what any sample must hold. Index
// 300 gives the bytes 0x01 0x2C, then the tick, 3.0, 150.0, a byte of 44 among the four single
// ones, 1.3 and 2.0.
std::vector<std::uint8_t> BoardSimulator::DefaultSample(std::uint32_t index, std::uint32_t tick) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    PutWord(bytes, tick);
    PutFloat(bytes, static_cast<float>(index) / 100.0f);
    PutFloat(bytes, static_cast<float>(index) / 2.0f);
    bytes.push_back(0);
    bytes.push_back(static_cast<std::uint8_t>(index));
    bytes.push_back(0);
    bytes.push_back(0);
    PutFloat(bytes, 1.0f + static_cast<float>(index) / 1000.0f);
    PutFloat(bytes, 2.0f);
    return bytes;
}

void BoardSimulator::setFlash(SimulatedFlash* flash) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_flash = flash;
}

void BoardSimulator::setStreaming(bool on, std::uint32_t now) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Only the change from off to on sets a new start, so repeating the call does not disturb the
    // timing. The index is kept, so numbering goes on where it stopped after a pause.
    if (on && !m_streaming) {
        m_streamStart = now;
        m_streamBase = m_streamIndex;
    }
    m_streaming = on;
}

void BoardSimulator::setStreamSource(StreamSource source) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_streamSource = std::move(source);
}

void BoardSimulator::setPeriodSource(PeriodSource source) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_periodSource = std::move(source);
}

int BoardSimulator::streamRate() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_streamRate;
}

std::uint32_t BoardSimulator::samplesSent() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_streamIndex;
}

void BoardSimulator::pump(std::uint32_t now) {
    std::vector<std::uint8_t> bytes;
    HostSink sink;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_streaming || m_mode != Mode::kBoard)
            return;
        if (m_rateChanged) {
            // A new rate counts from the sample after the last one sent.
            m_rateChanged = false;
            m_streamStart = now;
            m_streamBase = m_streamIndex;
        }
        // Works out a sample's time from the base instead of adding up periods, so rounding does
        // not build up: at 3 per second the ticks are 0, 333, 666 and 1000 ms after the start.
        const auto tickOf = [this](std::uint32_t index) {
            return m_streamStart +
                   static_cast<std::uint32_t>((static_cast<std::uint64_t>(index - m_streamBase) * 1000u) /
                                              static_cast<std::uint64_t>(m_streamRate));
        };
        // The difference is taken as signed because the next sample's tick can lie ahead of `now`;
        // unsigned, that would look like a huge backlog.
        if (static_cast<std::int32_t>(now - tickOf(m_streamIndex)) >
            static_cast<std::int32_t>(kStreamBacklogMs)) {
            // Nobody read for long: the samples of that time are gone, as on an overrun line.
            m_streamStart = now;
            // The base moves to the current index, so the lost time leaves no gap in the sample
            // numbers, only in the ticks.
            m_streamBase = m_streamIndex;
        }
        sink = m_sink;
        // A sample goes out once its whole period has passed: at 100 per second the first is sent
        // 10 ms after the start but carries the start's own tick.
        const std::uint32_t due = m_streamBase + SamplesBy(m_streamStart, now, m_streamRate);
        for (; m_streamIndex < due; ++m_streamIndex) {
            const std::uint32_t tick = tickOf(m_streamIndex);
            // A period source may give several datagrams for one sample, or none; without one, a
            // single datagram of type 249 is sent. Both kinds of source are called with `m_lock`
            // held, so they must not call the simulator's locking methods.
            std::vector<Outgoing> period;
            if (m_periodSource)
                period = m_periodSource(m_streamIndex, tick);
            else
                period.push_back({249, m_streamSource ? m_streamSource(m_streamIndex, tick)
                                                      : DefaultSample(m_streamIndex, tick)});
            for (const Outgoing& outgoing : period) {
                const std::vector<std::uint8_t> datagram = frame(outgoing.type, outgoing.payload, false);
                bytes.insert(bytes.end(), datagram.begin(), datagram.end());
            }
        }
        // Whole seconds of samples move the base on, so that the numbers stay small and exact.
        while (m_streamIndex - m_streamBase >= static_cast<std::uint32_t>(m_streamRate)) {
            // Base and start move together, which leaves the computed ticks the same: at 100 per
            // second, 250 samples past the base move it by 200 and the start by 2000 ms.
            m_streamBase += static_cast<std::uint32_t>(m_streamRate);
            m_streamStart += 1000;
        }
    }
    if (sink && !bytes.empty())
        sink(bytes, 0);
}

std::optional<std::vector<std::uint8_t>> BoardSimulator::answer(std::uint8_t type,
                                                                const std::vector<std::uint8_t>& body) {
    // A responder replaces everything below it, and its empty result means that no answer is sent.
    // It runs under `m_lock`, so it must not call back into the simulator.
    if (m_responder)
        return m_responder(type, body);
    if (type == 1)
        return SelfTestAnswer(body);
    if (const std::optional<std::vector<std::uint8_t>> jtag = JtagAnswer(type, body))
        return jtag;
    // Types without a rule of their own are answered with the request's own payload.
    if (type != 2)
        return body;
    // Counted up before it is sent, so each type 2 request that gets here is answered with a new
    // position, followed by two zero bytes.
    ++m_position;
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(m_position >> 24),
                                     static_cast<std::uint8_t>(m_position >> 16),
                                     static_cast<std::uint8_t>(m_position >> 8),
                                     static_cast<std::uint8_t>(m_position),
                                     0,
                                     0};
}

// Looks only for code 1010 in bytes 6 and 7, whose float in bytes 8 to 11 is the new stream rate.
// Other codes and shorter bodies change nothing, and the request is answered in the usual way
// either way.
void BoardSimulator::noteCommand(const std::vector<std::uint8_t>& body) {
    if (body.size() < 12)
        return;
    const int code = (body[6] << 8) | body[7];
    if (code != 1010)
        return;
    const std::uint32_t word = Word(body, 8);
    float rate = 0.0f;
    std::memcpy(&rate, &word, sizeof rate);
    // Keeps the rate between 1 and 1000, which `pump` needs because it divides by it: 0.5 becomes
    // 1 and 99.9 becomes 99. The finite check comes first because converting NaN to an integer is
    // undefined.
    const int clamped =
        std::isfinite(rate) ? static_cast<int>(std::clamp(rate, 1.0f, 1000.0f)) : kDefaultStreamRate;
    if (clamped != m_streamRate) {
        m_streamRate = clamped;
        // No time is known here, so the change is only flagged and the next `pump` restarts the
        // count from its own `now`.
        m_rateChanged = true;
    }
}

std::optional<std::vector<std::uint8_t>> BoardSimulator::flashAnswer(std::uint8_t type,
                                                                     const std::vector<std::uint8_t>& body,
                                                                     std::uint32_t& delayMs) {
    // An empty result passes the request on to `answer`, either because no flash is attached or
    // because the type is not a flash one.
    if (!m_flash || (type != 19 && type != 20 && type != 27 && type != 28 && type != 73))
        return std::nullopt;
    if (body.size() < 4)
        return std::vector<std::uint8_t>{SimulatedFlash::kOutOfRange};
    const std::uint32_t address = Word(body, 0);
    switch (type) {
    case 19:
    case 27:
        return std::vector<std::uint8_t>{m_flash->program(address, body.data() + 4, body.size() - 4)};
    case 20:
        // `receive` adds this to the answer's delay, and it is set even when the body is too short
        // and the erase is refused.
        delayMs = m_flash->eraseMs();
        return std::vector<std::uint8_t>{body.size() < 8 ? SimulatedFlash::kOutOfRange
                                                         : m_flash->erase(address, Word(body, 4))};
    case 28: {
        std::vector<std::uint8_t> bytes;
        // The count to read is a single byte after the address, so one request asks for at most
        // 255 bytes.
        if (body.size() >= 5)
            m_flash->read(address, body[4], bytes);
        return bytes;
    }
    default: {
        std::vector<std::uint8_t> sum;
        PutWord(sum, body.size() < 8 ? 0 : m_flash->checksum(address, Word(body, 4)));
        return sum;
    }
    }
}

// `silent` is needed besides the empty result: empty alone lets `receive` try the other answerers,
// while `silent` stops it with no reply at all.
std::optional<std::vector<std::uint8_t>>
BoardSimulator::wordFlashAnswer(std::uint8_t type, const std::vector<std::uint8_t>& body, bool& silent) {
    if (!m_wordFlash || (type != 20 && type != 27 && type != 73))
        return std::nullopt;
    // Programming needs only the address; erase and checksum also need the second word.
    if (body.size() < (type == 27 ? 4u : 8u))
        return std::vector<std::uint8_t>{SimulatedWordFlash::kOutOfRange};
    const std::uint32_t address = Word(body, 0);
    if (type == 20)
        return std::vector<std::uint8_t>{m_wordFlash->erase(address, Word(body, 4))};
    if (type == 73) {
        std::vector<std::uint8_t> sum;
        PutWord(sum, m_wordFlash->checksum(address, Word(body, 4)));
        return sum;
    }
    const std::optional<std::uint8_t> code = m_wordFlash->program(address, body.data() + 4, body.size() - 4);
    if (!code) {
        silent = true;
        return std::nullopt;
    }
    return std::vector<std::uint8_t>{*code};
}

void BoardSimulator::setWordFlash(SimulatedWordFlash* flash) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_wordFlash = flash;
}

void BoardSimulator::setCounterCard(SimulatedCounterCard* card) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_counterCard = card;
}

void BoardSimulator::setChannelB(std::size_t bootBytes, bool engineEchoes, bool bootAnswers) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_mode = Mode::kChannelB;
    m_bootBytes = bootBytes;
    m_engineEchoes = engineEchoes;
    m_bootAnswers = bootAnswers;
}

std::vector<std::uint8_t> BoardSimulator::bootImage() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_bootImage;
}

void BoardSimulator::setMode(Mode mode) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_mode = mode;
    // Drops a half-received datagram, so the first byte after the switch is read as the start of a
    // new one.
    m_incoming.clear();
}

void BoardSimulator::setResponder(Responder responder) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_responder = std::move(responder);
}

void BoardSimulator::setFaults(const Faults& faults) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_faults = faults;
    // Reseeding here and forgetting the generators per type makes the same settings give the same
    // run of faults again.
    m_random.seed(faults.seed);
    m_typeRandoms.clear();
}

std::mt19937& BoardSimulator::typeRandom(std::uint8_t type) {
    const auto found = m_typeRandoms.find(type);
    if (found != m_typeRandoms.end())
        return found->second;
    // Seeding from both values gives each type its own sequence, so its faults do not depend on
    // how many requests of other types come between.
    std::seed_seq seed{m_faults.seed, static_cast<std::uint32_t>(type)};
    return m_typeRandoms.emplace(type, std::mt19937(seed)).first->second;
}

void BoardSimulator::connect(HostSink sink) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_sink = std::move(sink);
}

std::uint8_t BoardSimulator::Checksum(const std::vector<std::uint8_t>& frame) {
    int sum = 0;
    for (std::size_t at = 0; at < frame.size(); ++at) {
        // Leaving out the checksum's own byte lets the same sum serve for building, where the
        // field is still 0, and for checking, where it is filled. For example, the bytes 2, 0, 1
        // add up to 3 and give 0xFC.
        if (at != 3)
            sum += frame[at];
    }
    return static_cast<std::uint8_t>(0xFF - (sum % 256));
}

std::vector<std::uint8_t> BoardSimulator::frame(std::uint8_t type, const std::vector<std::uint8_t>& payload,
                                                bool badChecksum) {
    // The length field is one byte, so a payload may have at most 255 bytes. One sequence counter
    // runs through answers, stream samples and sent datagrams alike.
    std::vector<std::uint8_t> bytes{type, static_cast<std::uint8_t>(payload.size()), ++m_sequence, 0};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes[3] = Checksum(bytes);
    // XOR with a value other than 0 is sure to change the checksum.
    if (badChecksum)
        bytes[3] ^= 0x5A;
    return bytes;
}

bool BoardSimulator::Roll(std::mt19937& random, int percent) {
    // At 0 percent nothing is drawn, so a fault that is switched off does not shift the rolls of
    // the others. 100 always hits, as the draw is 0 to 99.
    return percent > 0 && std::uniform_int_distribution<int>(0, 99)(random) < percent;
}

// The rolls in the order the board always made them (a dropped answer rolls nothing more).
BoardSimulator::FaultPlan BoardSimulator::Plan(const Faults& faults, std::mt19937& random) {
    FaultPlan plan;
    plan.drop = Roll(random, faults.dropPercent);
    if (plan.drop)
        return plan;
    plan.late = Roll(random, faults.latePercent);
    plan.stray = Roll(random, faults.strayPercent);
    if (plan.stray)
        plan.strayByte = Roll(random, 50) ? 0x00 : 0x80;
    plan.badChecksum = Roll(random, faults.badChecksumPercent);
    plan.duplicate = Roll(random, faults.duplicatePercent);
    return plan;
}

BoardSimulator::FaultPlan BoardSimulator::PlanFor(const Faults& faults, std::uint8_t type,
                                                  const std::vector<std::uint8_t>& payload) {
    // The seed holds the payload too, so a request's fate does not depend on what came before it.
    // The same request sent again therefore meets the same faults, a drop included.
    std::vector<std::uint32_t> key{faults.seed, type};
    key.insert(key.end(), payload.begin(), payload.end());
    std::seed_seq seed(key.begin(), key.end());
    std::mt19937 random(seed);
    return Plan(faults, random);
}

// Bytes may arrive in pieces of any size: an unfinished datagram waits in `m_incoming` for the
// next call. Replies are gathered in `out` with their delays and sent once the lock is gone.
void BoardSimulator::receive(const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::pair<std::vector<std::uint8_t>, std::uint32_t>> out;
    HostSink sink;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        sink = m_sink;
        if (m_mode == Mode::kSilent)
            return;
        // An attached counter card takes the bytes whole, whatever the mode, except that a silent
        // board has already returned.
        if (m_counterCard) {
            std::vector<std::uint8_t> answer = m_counterCard->receive(bytes, count);
            if (!answer.empty())
                out.push_back({std::move(answer), 0});
        } else if (m_mode == Mode::kChannelB) {
            for (std::size_t at = 0; at < count; ++at) {
                const std::uint8_t byte = bytes[at];
                if (m_inBoot) {
                    m_bootImage.push_back(byte);
                    // The image ends by count alone, so every byte up to `m_bootBytes` belongs to
                    // it, even one that would be a command outside it.
                    m_inBoot = m_bootImage.size() < m_bootBytes;
                } else if (byte == 0xAA && m_engineEchoes && (at == 0 && count == 1)) {
                    out.push_back({{0xFA, 0xAA}, 0});
                } else if (byte == 'a' && count == 1) {
                    m_bootImage.clear();
                    // A boot side that does not answer takes no image either.
                    m_inBoot = m_bootAnswers && m_bootBytes > 0;
                    if (m_bootAnswers)
                        out.push_back({{'a'}, 0});
                }
            }
        } else if (m_mode == Mode::kEcho) {
            out.push_back({std::vector<std::uint8_t>(bytes, bytes + count), 0});
        } else {
            for (std::size_t at = 0; at < count; ++at) {
                const std::uint8_t byte = bytes[at];
                // 0x80 and 0x00 have this meaning only between datagrams; inside one they are
                // ordinary data. No request can therefore have either value as its type.
                if (m_incoming.empty() && byte == 0x80) {
                    out.push_back({{0x80}, 0});
                    continue;
                }
                if (m_incoming.empty() && byte == 0x00)
                    continue;
                m_incoming.push_back(byte);
                // The size is tested first because the length byte may not have arrived yet. With
                // a length of 6 the datagram is complete at 10 bytes.
                if (m_incoming.size() < 4 || m_incoming.size() < 4u + m_incoming[1])
                    continue;
                std::vector<std::uint8_t> request;
                request.swap(m_incoming);
                if (Checksum(request) != request[3])
                    continue; // a broken request is ignored, as the board does
                // Noted before an answer is looked for, so `received` also lists requests that end
                // up with no reply.
                m_received.push_back(
                    {request[0], request[2], std::vector<std::uint8_t>(request.begin() + 4, request.end())});
                const std::vector<std::uint8_t> body(request.begin() + 4, request.end());
                std::uint32_t answerDelay = 0;
                if (request[0] == 64)
                    noteCommand(body);
                bool silent = false;
                // The word flash is asked first, so with both flashes attached it takes types 20,
                // 27 and 73, and the other keeps 19 and 28.
                std::optional<std::vector<std::uint8_t>> payload = wordFlashAnswer(request[0], body, silent);
                if (silent)
                    continue;
                if (!payload)
                    payload = flashAnswer(request[0], body, answerDelay);
                if (!payload)
                    payload = answer(request[0], body);
                if (!payload)
                    continue;
                const Faults none{};
                // An empty set of types means that the faults apply to all of them. `none` is a
                // named object so that the reference stays valid.
                const Faults& faults =
                    m_faults.types.empty() || m_faults.types.count(request[0]) ? m_faults : none;
                const FaultPlan plan = faults.byRequest ? PlanFor(faults, request[0], body)
                                       : faults.byType  ? Plan(faults, typeRandom(request[0]))
                                                        : Plan(faults, m_random);
                if (plan.lost())
                    ++m_lost[request[0]];
                if (plan.drop) {
                    ++m_dropped;
                    continue;
                }
                const std::uint32_t delay = answerDelay + (plan.late ? faults.lateMs : 0);
                std::vector<std::uint8_t> answerBytes;
                if (plan.stray)
                    answerBytes.push_back(plan.strayByte);
                // Framed only after the drop check, so a dropped answer uses up no sequence
                // number. A duplicate repeats these same bytes, sequence number included, and a
                // stray byte stands before the first copy only.
                const std::vector<std::uint8_t> reply = frame(request[0], *payload, plan.badChecksum);
                answerBytes.insert(answerBytes.end(), reply.begin(), reply.end());
                if (plan.duplicate)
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

// Ignores mode, streaming and faults; only `badChecksum` spoils the datagram. The sequence number
// advances even when no sink is connected.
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

int BoardSimulator::answersLost(std::uint8_t type) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lost[type];
}
