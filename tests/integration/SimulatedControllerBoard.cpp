/*
 * Plays a force controller for the board simulator by turning its callbacks into calls on an
 * emulated controller. Requests arrive through answer, which replies at once and passes decoded
 * commands to the emulation; the clock arrives through period, which moves the emulation on and
 * returns the datagrams to stream. Both paths work on the same m_controller through its with()
 * call, so a command shows its effect in later samples. The board holds callbacks and a flash
 * pointer into this object from construction until the destructor takes them back.
 */
#include "SimulatedControllerBoard.h"

#include "DemoStageSettings.h"

#include <cstring>

namespace {

// Copies the bits of the word into a float; memcpy does this without breaking the aliasing rules.
float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::uint32_t word = BoardSimulator::WordAt(bytes, at);
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Writes the low 16 bits, high byte first: 0x1234 becomes 12 34, and -1 cast to unsigned becomes
// FF FF. Higher bits are dropped.
void PutHalf(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

using Bytes = std::vector<std::uint8_t>;
void PutWord(Bytes& bytes, std::uint32_t value) {
    BoardSimulator::PutWord(bytes, value);
}
void PutFloat(Bytes& bytes, float value) {
    BoardSimulator::PutFloat(bytes, value);
}

constexpr std::uint32_t kStandModelAddress = 0x1007E;
// What the controller streams for an extensometer it has no reading of: above the valid range.
constexpr float kNoReading = 10001.0f;

} // namespace

// m_controller is given references to m_ticks, m_random and m_log, so these must stay declared
// before it in the class. Streaming is switched on last, when the flash and both callbacks are in
// place, and m_lastPeriod starts at the present time so that the first period has a start to count
// from.
SimulatedControllerBoard::SimulatedControllerBoard(BoardSimulator& board, VirtualClock& clock,
                                                   const std::filesystem::path& profileFolder,
                                                   std::uint8_t standModel)
    : m_board(board), m_ticks(clock),
      m_controller(DemoStageEnvironment{m_ticks, m_random, m_log, DemoStageSettings::kFileName, profileFolder}),
      m_lastPeriod(clock.milliseconds()) {
    m_flash.preset(kStandModelAddress, {standModel});
    m_board.setFlash(&m_flash);
    m_board.setResponder([this](std::uint8_t type, const std::vector<std::uint8_t>& payload) {
        return answer(type, payload);
    });
    m_board.setPeriodSource([this](std::uint32_t, std::uint32_t tick) { return period(tick); });
    m_board.setStreaming(true, clock.milliseconds());
}

// The board is only referenced and may live on, so streaming stops first and then each callback
// that captured this object, and the flash pointer, is withdrawn.
SimulatedControllerBoard::~SimulatedControllerBoard() {
    m_board.setStreaming(false, 0);
    m_board.setPeriodSource(nullptr);
    m_board.setResponder(nullptr);
    m_board.setFlash(nullptr);
}

void SimulatedControllerBoard::fitLoadCell(const std::array<std::uint8_t, 64>& pages) {
    m_teds.fit(0);
    for (std::uint8_t page = 1; page <= 2; ++page) {
        SimulatedTedsChips::Page bytes{};
        // Pages are numbered from 1, so page 1 is copied from the start of the image and page 2
        // from one page length in.
        std::memcpy(bytes.data(), pages.data() + (page - 1) * bytes.size(), bytes.size());
        m_teds.setPage(0, page, bytes);
    }
}

ControllerCommand SimulatedControllerBoard::DecodeCommand(const std::vector<std::uint8_t>& payload) {
    ControllerCommand command;
    // The last field starts at byte 16 and takes four bytes, so a shorter payload can't be read
    // and gives a default command. Bytes past 20 are ignored.
    if (payload.size() < 20)
        return command;
    // High byte first: 01 2C gives 300.
    command.m_step = (payload[0] << 8) | payload[1];
    command.m_value = static_cast<std::int32_t>(BoardSimulator::WordAt(payload, 2));
    command.m_code = (payload[6] << 8) | payload[7];
    command.m_data1 = FloatAt(payload, 8);
    command.m_data2 = FloatAt(payload, 12);
    command.m_data3 = FloatAt(payload, 16);
    return command;
}

// The fields carry no tags, so the order of these writes is the format itself.
std::vector<std::uint8_t> SimulatedControllerBoard::StreamPayload(const StreamMessage& sample) {
    std::vector<std::uint8_t> bytes;
    PutHalf(bytes, static_cast<std::uint32_t>(sample.m_sn));
    PutWord(bytes, static_cast<std::uint32_t>(sample.m_ts));
    PutFloat(bytes, sample.m_wd);
    PutFloat(bytes, sample.m_wl);
    PutHalf(bytes, static_cast<std::uint32_t>(sample.m_i));
    PutHalf(bytes, static_cast<std::uint32_t>(sample.m_s));
    // Bit 0 of m_ex tells whether m_e1 holds a reading; the second extensometer is always sent as
    // having none.
    PutFloat(bytes, sample.m_ex & 1 ? sample.m_e1 : kNoReading);
    PutFloat(bytes, kNoReading);
    return bytes;
}

// Decodes the board's record afresh on each call, so a datagram too short to decode still appears,
// as a default command.
std::vector<ControllerCommand> SimulatedControllerBoard::commands() const {
    std::vector<ControllerCommand> found;
    for (const BoardSimulator::Received& datagram : m_board.received())
        if (datagram.type == 64)
            found.push_back(DecodeCommand(datagram.payload));
    return found;
}

std::optional<std::vector<std::uint8_t>> SimulatedControllerBoard::answer(std::uint8_t type,
                                                                          const std::vector<std::uint8_t>& payload) {
    switch (type) {
    case 1:
        return BoardSimulator::SelfTestAnswer(payload);
    case 2: // the axis count and the status word; the position itself comes in the stream
        return std::vector<std::uint8_t>(6, 0);
    case 23: // boot loader 1.0.0, application 2.1.0, running
        return std::vector<std::uint8_t>{1, 0, 0, 2, 1, 0, 1};
    case 64: {
        // The command takes effect before the reply, which returns the payload unchanged.
        const ControllerCommand command = DecodeCommand(payload);
        m_controller.with([&](EmulatedController& controller) { controller.performCommand(command); });
        return payload;
    }
    case 66: { // zero offset 0, resolution 0.01 N
        std::vector<std::uint8_t> bytes;
        PutWord(bytes, 0);
        PutFloat(bytes, 0.01f);
        return bytes;
    }
    case 70:
    case 75:
    case 90:
        return m_teds.responder()(type, payload);
    default:
        // JtagAnswer is asked first; a type it doesn't answer gets its own payload back.
        if (std::optional<std::vector<std::uint8_t>> jtag = BoardSimulator::JtagAnswer(type, payload))
            return jtag;
        return payload;
    }
}

std::vector<BoardSimulator::Outgoing> SimulatedControllerBoard::period(std::uint32_t tick) {
    std::vector<BoardSimulator::Outgoing> out;
    Datum datum;
    const std::optional<StreamMessage> sample =
        m_controller.with([&](EmulatedController& controller) -> std::optional<StreamMessage> {
            // The emulation covers the time from the last period to this tick. The zeros and the
            // sample are taken in the same with() call, so they belong to the same moment.
            controller.doPeriodActions(*m_lastPeriod, tick);
            m_lastPeriod = tick;
            const ControllerEmulatorRecord& record = controller.record();
            datum.number = record.m_datumNo;
            datum.offsets = {record.m_distanceZero[0], record.m_loadZero[0], record.m_distanceZero[1],
                             record.m_loadZero[1]};
            return controller.takeSample(tick);
        });
    // Without a sample nothing is sent and m_sentDatum stays as it was, so a changed zero goes out
    // with the next sample instead.
    if (!sample)
        return out;
    // m_sentDatum is empty at first and so differs from any datum, which puts a datum before the
    // very first sample. After that one goes out only on a change.
    if (datum != m_sentDatum) {
        // The number is cut to one byte, and the four offsets follow in the order of the Datum
        // array.
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(datum.number)};
        for (const float offset : datum.offsets)
            PutFloat(bytes, offset);
        out.push_back({248, bytes});
        m_sentDatum = datum;
    }
    out.push_back({249, StreamPayload(*sample)});
    return out;
}
