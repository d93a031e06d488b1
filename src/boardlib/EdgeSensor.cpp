/*
 * Carries out the edge sensor, lamp, line, encoder, reference mark and UART calls by packing
 * arguments into a payload, sending it over the BoardLink and unpacking the reply when one is
 * needed. Datagrams the board sends unasked take the other way: handlers set in the constructor
 * run on the reader thread and leave marks, edge events and button bits for later calls to
 * collect. Marks and the edge queue are shared under the link's axis lock, while the button bits
 * and the lamp mask are changed by atomic operations. A request that fails comes back as false.
 */
#include "EdgeSensor.h"

#include "BoardLink.h"
#include "ByteOrder.h"
#include "LogFormat.h"
#include "OutputParameter.h"
#include "PayloadBuilder.h"

#include <string>

namespace Vantrel::Board {

using Vantrel::Platform::NamedMutexHold;

namespace {

constexpr std::uint8_t kSelfTest = 1;
constexpr std::uint8_t kCalibrateDark = 3;
constexpr std::uint8_t kCalibrateLight = 4;
constexpr std::uint8_t kConfigureEdge = 5;
constexpr std::uint8_t kConfigureOutput = 6;
constexpr std::uint8_t kLampLevel = 7;
constexpr std::uint8_t kLampLevelAndEnable = 8;
constexpr std::uint8_t kLampEnable = 9;
constexpr std::uint8_t kEnableReferenceMarks = 13;
constexpr std::uint8_t kConfigureReferenceMarks = 14;
constexpr std::uint8_t kConfigEncoders = 15;
constexpr std::uint8_t kLaser = 16;
constexpr std::uint8_t kInstall = 17;
constexpr std::uint8_t kTriggerOuts = 30;
constexpr std::uint8_t kTriggerIns = 31;
constexpr std::uint8_t kGpioDirection = 32;
constexpr std::uint8_t kGpioOutput = 33;
constexpr std::uint8_t kGpioInput = 34;
constexpr std::uint8_t kHardwareTest = 91;
constexpr std::uint8_t kConfigUart = 94;
constexpr std::uint8_t kSendUart = 95;
constexpr std::uint8_t kTtlExtMode = 100;
// The next three types are not sent from here, only handled. kSelfTest and kTtlExtMode go both
// ways, sent by a call and handled on arrival.
constexpr std::uint8_t kButtons = 247;
constexpr std::uint8_t kReferenceMark = 252;
constexpr std::uint8_t kEdgeEvent = 253;

constexpr std::uint32_t kCalibrationWaitMs = 5000;
constexpr std::size_t kSelfTestBytes = 18;
// The smallest payloads onEdgeEvent accepts: its last reads are the 16-bit value at 26 for kind 1
// and the single byte at 18 for the others.
constexpr std::size_t kKindOneEventBytes = 28;
constexpr std::size_t kShortEventBytes = 19;

using Request = BoardLink::Request;

std::uint16_t U16At(const ReplyBoard::Reply& reply, std::size_t offset) {
    return ReadBigEndian16(reply.payload.data() + offset);
}

// Averages two neighbouring 16-bit values, rounding down: 3 and 4 give 3. The sum is formed as an
// int, so 0xFFFF twice gives 0x1FFFE and halves to 0xFFFF instead of wrapping.
std::uint16_t Mean(const ReplyBoard::Reply& reply, std::size_t offset) {
    return static_cast<std::uint16_t>((U16At(reply, offset) + U16At(reply, offset + 2)) >> 1);
}

// The test pattern; the board answers every field plus one.
PayloadBuilder SelfTestPattern() {
    PayloadBuilder payload;
    payload.byte(0x12).byte(0x34).u16(0x4321).u16(0x8765).u32(0x12345678).u32(0x87654321).f32(1.23456f);
    return payload;
}

} // namespace

EdgeSensor::EdgeSensor(BoardLink& link) : m_link(link) {
    // The handlers capture this, so the object has to stay at its address for as long as the link
    // may call them.
    m_link.setHandler(kReferenceMark, [this](const DatagramView& datagram) { onReferenceMark(datagram); });
    m_link.setHandler(kEdgeEvent, [this](const DatagramView& datagram) { onEdgeEvent(datagram); });
    m_link.setHandler(kButtons, [this](const DatagramView& datagram) { onButtons(datagram); });
    m_link.setHandler(kSelfTest, [this](const DatagramView& datagram) { onSelfTest(datagram); });
    // An answered TTL mode completes its request like any other reply.
    m_link.setHandler(kTtlExtMode, [this](const DatagramView& datagram) { m_link.deliverReply(datagram); });
}

// ---- unasked board datagrams, on the reader thread ----------------------------------------------------

void EdgeSensor::onReferenceMark(const DatagramView& datagram) {
    if (datagram.length() < 5) {
        m_link.log().write("Reference mark of " + std::to_string(datagram.length()) + " bytes ignored\n");
        return;
    }
    const std::uint8_t axisByte = datagram.payload()[0];
    if (axisByte > ReferenceLatches::kAxes) {
        m_link.log().write("Reference mark for axis byte " + std::to_string(axisByte) + " ignored\n");
        return;
    }
    // Axis bytes 0 and 1 both mean the first axis and 2 the second, so the bytes count from one
    // while the latches count from zero. This is why kAxes itself passes the test above.
    const std::size_t axis = axisByte == 0 ? 0 : axisByte - 1u;
    const auto position = static_cast<std::int32_t>(ReadBigEndian32(datagram.payload() + 1));
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (hold.held())
        m_link.referenceLatches().latch(axis, position);
}

// Turns either board layout into one little-endian record, so that edgeStatus can read both the
// same way. Boards of other kinds are ignored, and so is an event too short for its layout.
void EdgeSensor::onEdgeEvent(const DatagramView& datagram) {
    const std::uint8_t kind = m_link.boardKind();
    const bool kindOne = kind == 1;
    if (!kindOne && kind != 4 && kind != 7)
        return;
    const std::size_t needed = kindOne ? kKindOneEventBytes : kShortEventBytes;
    if (datagram.length() < needed) {
        m_link.log().write("Edge event of " + std::to_string(datagram.length()) + " bytes ignored\n");
        return;
    }
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    // A full queue keeps what it has and drops the new event.
    if (!hold.held() || m_edgeCount >= kEdgeQueueLength)
        return;
    const std::uint8_t* const payload = datagram.payload();
    // Zeroed, because the short layout leaves the fields at 12, 20 and 22 unwritten.
    Record record{};
    const auto put32 = [&](std::size_t at, std::size_t from) {
        WriteLittleEndian32(&record[at], ReadBigEndian32(payload + from));
    };
    const auto put16 = [&](std::size_t at, std::size_t from) {
        WriteLittleEndian16(&record[at], ReadBigEndian16(payload + from));
    };
    put32(0, 0);
    put32(4, 4);
    put32(8, 8);
    if (kindOne) {
        put32(12, 12);
        put16(16, 16);
        put16(18, 18);
        put16(20, 20);
        put16(22, 22);
        put16(24, 24);
        put16(26, 26);
    } else {
        // The short layout packs its values closer: payload 12, 14 and 16 go to the record's 16,
        // 18 and 24, and the single byte at 18 is widened to fill 26.
        put16(16, 12);
        put16(18, 14);
        put16(24, 16);
        WriteLittleEndian16(&record[26], payload[18]);
    }
    // The record is in place before the count rises, so the count never covers a slot still being
    // filled.
    m_edges[m_edgeCount.load()] = record;
    m_edgeCount.fetch_add(1);
}

void EdgeSensor::onButtons(const DatagramView& datagram) {
    if (datagram.length() < 1)
        return;
    const std::uint8_t bits = datagram.payload()[0];
    // Presses pile up until hasButtonPressOccurred takes them, so the same button pressed twice in
    // between shows once.
    m_buttons.fetch_or(bits);
    // All eight bits are kept but only the low four are logged, numbered from one: 0x05 logs
    // buttons 1 and 3.
    for (int button = 0; button < 4; ++button) {
        if (bits & (1u << button))
            m_link.log().write("Button " + std::to_string(button + 1) + " pressed\n");
    }
}

// Judges the board's answer to SelfTestPattern and only logs the result; nothing goes back to
// sendTestDatagram.
void EdgeSensor::onSelfTest(const DatagramView& datagram) {
    std::array<std::uint8_t, kSelfTestBytes> got{};
    // Bytes that a short reply lacks stay 0, which no field's check accepts, and nothing past the
    // payload is read.
    for (std::size_t at = 0; at < got.size() && at < datagram.length(); ++at)
        got[at] = datagram.payload()[at];
    const std::uint8_t computed =
        DatagramChecksum(datagram.type(), datagram.length(), datagram.sequence(), datagram.payload());
    const float ftemp = ReadBigEndianFloat(&got[14]);
    struct Check {
        bool good;
        std::string line;
    };
    // The position in this table is the bit in the error mask. The float gets a narrow window
    // around 2.23456 instead of an exact match, as its last bits depend on rounding.
    const Check checks[] = {
        {got[0] == 0x13, "ctemp[0] got " + FormatHex(got[0], 2) + " wanted 12\n"},
        {got[1] == 0x35, "ctemp[1] got " + FormatHex(got[1], 2) + " wanted 34\n"},
        {ReadBigEndian16(&got[2]) == 0x4322,
         "stemp got " + FormatHex(ReadBigEndian16(&got[2]), 4) + " wanted 4321\n"},
        {ReadBigEndian16(&got[4]) == 0x8766,
         "ustemp got " + FormatHex(ReadBigEndian16(&got[4]), 4) + " wanted 8765\n"},
        {ReadBigEndian32(&got[6]) == 0x12345679u,
         "itemp got " + FormatHex(ReadBigEndian32(&got[6]), 8) + " wanted 1234567 \n"},
        {ReadBigEndian32(&got[10]) == 0x87654322u,
         "uitemp got " + FormatHex(ReadBigEndian32(&got[10]), 8) + " wanted 87654321\n"},
        {ftemp > 2.234559f && ftemp < 2.234561f, "ftemp got " + FormatFixed6(ftemp) + " wanted 1.23456"},
        {computed == datagram.checksum(),
         "CS:calc " + FormatHex(computed, 2) + " actual " + FormatHex(datagram.checksum(), 2) + "\n"},
    };
    std::uint32_t mask = 0;
    for (std::size_t index = 0; index < std::size(checks); ++index) {
        if (checks[index].good)
            continue;
        // A wrong float and a wrong checksum, at positions 6 and 7, give 0x40 | 0x80 = 0xC0.
        mask |= 1u << index;
        m_link.log().write("Error CMD_MAN_DG_TEST: " + checks[index].line);
    }
    if (mask != 0)
        m_link.log().write("Error " + FormatHex(mask, 2) + "\n");
}

// ---- edge sensor --------------------------------------------------------------------------------------

bool EdgeSensor::install(std::uint16_t* value1, std::uint16_t* value2, std::uint16_t* byte4,
                         std::uint16_t* byte5, std::uint8_t* byte6) {
    ReplyBoard::Reply reply;
    // The 7 covers payload[6], the highest index read below.
    if (!m_link.exchange(Request::of("VNTAxis_ManEdgeInstall", kInstall, {}, WaitForm::kPolled, 7), &reply))
        return false;
    Put(value1, U16At(reply, 0));
    Put(value2, U16At(reply, 2));
    Put(byte4, static_cast<std::uint16_t>(reply.payload[4]));
    Put(byte5, static_cast<std::uint16_t>(reply.payload[5]));
    Put(byte6, reply.payload[6]);
    return true;
}

bool EdgeSensor::calibrateDark(std::uint16_t* mean, std::uint8_t* byte, std::uint8_t flag) {
    PayloadBuilder payload;
    payload.byte(flag ? 1 : 0);
    Request request = Request::of("VNTAxis_ManEdgeCalDark", kCalibrateDark, payload, WaitForm::kBusy, 5);
    request.limitMs = kCalibrationWaitMs;
    ReplyBoard::Reply reply;
    // send is used in place of exchange for its Outcome, which lets a timeout be logged apart from
    // other failures.
    const BoardLink::Outcome outcome = m_link.send(request, &reply);
    if (outcome == BoardLink::Outcome::kTimedOut)
        m_link.log().write("Timed out waiting for response to VNTAxis_ManEdgeCalDark\n");
    if (outcome != BoardLink::Outcome::kAnswered)
        return false;
    Put(mean, Mean(reply, 0));
    Put(byte, reply.payload[4]);
    return true;
}

bool EdgeSensor::calibrateLight(std::uint16_t* mean1, std::uint16_t* mean2, std::uint16_t* mean3,
                                std::uint16_t* mean4, std::uint8_t* byte, std::uint8_t flag) {
    PayloadBuilder payload;
    payload.byte(flag ? 1 : 0);
    Request request = Request::of("VNTAxis_ManEdgeCalLight", kCalibrateLight, payload, WaitForm::kBusy, 17);
    request.limitMs = kCalibrationWaitMs;
    ReplyBoard::Reply reply;
    if (!m_link.exchange(request, &reply))
        return false;
    std::uint16_t* const means[] = {mean1, mean2, mean3, mean4};
    // Each mean takes four bytes, two 16-bit values, so mean3 comes from bytes 8-11 and the single
    // byte sits behind all four at 16.
    for (std::size_t index = 0; index < std::size(means); ++index)
        Put(means[index], Mean(reply, index * 4));
    Put(byte, reply.payload[16]);
    return true;
}

bool EdgeSensor::configureEdge(std::uint8_t source, std::uint8_t edgeType) {
    m_link.log().write("Source=" + std::to_string(source) + " Type=" + std::to_string(edgeType) +
                       " Present=" + std::to_string(m_link.linkOpen() ? 1 : 0) + "\n");
    PayloadBuilder payload;
    // Three bits of the source and two of the type are sent: source 9 goes out as 1, although the
    // log line above shows 9.
    payload.byte(source & 7).byte(edgeType & 3);
    return m_link.exchange(Request::of("VNTAxis_ConfigureEdge", kConfigureEdge, payload, WaitForm::kNone));
}

// Sends the same datagram type as configureEdge, with source 0 and edge type 3 for on or 0 for
// off.
bool EdgeSensor::enableOutput(std::uint8_t on) {
    PayloadBuilder payload;
    payload.byte(0x00).byte(on ? 0x03 : 0x00);
    return m_link.exchange(Request::of("VNTAxis_EnableOE", kConfigureEdge, payload, WaitForm::kNone));
}

bool EdgeSensor::configureOutput(std::uint16_t value1, std::uint16_t value2, std::uint16_t value3,
                                 std::uint16_t value4, std::uint16_t value5, std::uint16_t value6,
                                 std::uint8_t value7) {
    PayloadBuilder payload;
    // The wire order differs from the parameter order: 5, 6, 4, 1, 2, 3, then the byte. Sorting
    // these calls would move values into other fields.
    payload.u16(value5).u16(value6).u16(value4).u16(value1).u16(value2).u16(value3).byte(value7);
    return m_link.exchange(Request::of("VNTAxis_ConfigureOE", kConfigureOutput, payload, WaitForm::kNone));
}

bool EdgeSensor::enableLaser(std::uint8_t on) {
    PayloadBuilder payload;
    payload.byte(on ? 1 : 0);
    return m_link.exchange(Request::of("VNTAxis_EnableLaser", kLaser, payload, WaitForm::kNone));
}

// ---- lamps ----------------------------------------------------------------------------------------------

bool EdgeSensor::setLampEnable(std::uint8_t lamp, std::uint8_t on) {
    // The mask is a byte: lamps 8 and above change nothing.
    const auto bit = static_cast<std::uint8_t>((1u << (lamp & 31)) & 0xFF);
    // fetch_or and fetch_and return the mask from before the change, so the change is applied
    // again to get what is sent: with 0x01 stored, lamp 2 on returns 0x01 and sends 0x05; lamp 0
    // off then returns 0x05 and sends 0x04. The stored mask changes before the send and stays
    // changed if the send fails.
    const auto mask =
        on ? static_cast<std::uint8_t>(m_lampMask.fetch_or(bit) | bit)
           : static_cast<std::uint8_t>(m_lampMask.fetch_and(static_cast<std::uint8_t>(~bit)) & ~bit);
    PayloadBuilder payload;
    payload.byte(mask);
    return m_link.exchange(Request::of("VntAxis_SetLampEnable", kLampEnable, payload, WaitForm::kNone));
}

bool EdgeSensor::setLampLevel(std::uint8_t lamp, std::uint8_t level) {
    PayloadBuilder payload;
    payload.byte(lamp & 7).byte(level);
    return m_link.exchange(Request::of("VntAxis_SetLampLevel", kLampLevel, payload, WaitForm::kNone));
}

bool EdgeSensor::lampLevelAndEnable(std::uint8_t lamp, std::uint8_t level, std::uint8_t on) {
    PayloadBuilder payload;
    payload.byte(lamp & 7).byte(level).byte(on ? 1 : 0);
    return m_link.exchange(
        Request::of("VntAxis_LampLevelAndEnable", kLampLevelAndEnable, payload, WaitForm::kNone));
}

// ---- lines ----------------------------------------------------------------------------------------------

bool EdgeSensor::setLine(const char* exportName, std::uint8_t type, std::uint8_t value) {
    PayloadBuilder payload;
    payload.byte(value);
    // No reply buffer is passed: these calls only need to know that the board answered. A timeout
    // also logs the limit and the time.
    const BoardLink::Outcome outcome = m_link.send(Request::of(exportName, type, payload, WaitForm::kBusy));
    if (outcome == BoardLink::Outcome::kTimedOut) {
        m_link.log().write(std::string(exportName) + "timeout " +
                           std::to_string(BoardLink::kRequestTimeoutMs) + "\n");
        m_link.logCurrentTime();
    }
    return outcome == BoardLink::Outcome::kAnswered;
}

bool EdgeSensor::setGpioDirection(std::uint8_t mask) {
    return setLine("VNTAxis_SetGpioDirection", kGpioDirection, mask);
}

bool EdgeSensor::setGpioOutput(std::uint8_t levels) {
    return setLine("VNTAxis_SetGpioOutput", kGpioOutput, levels);
}

bool EdgeSensor::gpioInput(std::uint8_t* inputs) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VNTAxis_GetGpioInput", kGpioInput, {}, WaitForm::kBusy, 1), &reply))
        return false;
    Put(inputs, reply.payload[0]);
    return true;
}

bool EdgeSensor::setTriggerOuts(std::uint8_t outputs) {
    PayloadBuilder payload;
    payload.byte(outputs);
    return m_link.exchange(Request::of("VNTAxis_SetTriggerOuts", kTriggerOuts, payload, WaitForm::kNone));
}

bool EdgeSensor::triggerIns(std::uint8_t* inputs) {
    ReplyBoard::Reply reply;
    const BoardLink::Outcome outcome =
        m_link.send(Request::of("VNTAxis_GetTriggerIns", kTriggerIns, {}, WaitForm::kBusy, 1), &reply);
    if (outcome == BoardLink::Outcome::kTimedOut) {
        m_link.log().write("VNTAxis_GetTriggerInstimeout " + std::to_string(BoardLink::kRequestTimeoutMs) +
                           "\n");
        m_link.logCurrentTime();
    }
    if (outcome != BoardLink::Outcome::kAnswered)
        return false;
    Put(inputs, reply.payload[0]);
    return true;
}

// ---- encoders and reference marks -----------------------------------------------------------------------

bool EdgeSensor::configEncoders(std::uint8_t* modesA, std::uint8_t* modesB, const std::uint8_t* ttlFlags) {
    if (!modesA || !modesB || !ttlFlags) {
        m_link.log().write("VNTAxis_ConfigEncoders without its mode arrays\n");
        return false;
    }
    std::uint16_t wordA = 0;
    std::uint16_t wordB = 0;
    std::uint8_t ttl = 0;
    for (std::size_t encoder = 0; encoder < kEncoders; ++encoder) {
        // Modes above the highest are capped in the caller's own arrays, so the caller sees the
        // mode that was used.
        if (modesA[encoder] > kHighestEncoderMode)
            modesA[encoder] = kHighestEncoderMode;
        if (modesB[encoder] > kHighestEncoderMode)
            modesB[encoder] = kHighestEncoderMode;
        // Four bits per encoder, encoder 0 lowest: a nibble of 3 for encoder 1 alone gives 0x0030.
        // A 16-bit word holds four encoders, which bounds kEncoders.
        wordA = static_cast<std::uint16_t>(wordA | NibbleA(modesA[encoder]) << (4 * encoder));
        wordB = static_cast<std::uint16_t>(wordB | NibbleB(modesB[encoder]) << (4 * encoder));
        if (ttlFlags[encoder])
            ttl = static_cast<std::uint8_t>(ttl | 1u << encoder);
    }
    m_link.log().write("total_ttl " + FormatHex(ttl, 2) + "\n");
    PayloadBuilder payload;
    payload.u16(wordA).u16(wordB).byte(ttl);
    return m_link.exchange(Request::of("VNTAxis_ConfigEncoders", kConfigEncoders, payload, WaitForm::kNone));
}

bool EdgeSensor::configureRefMarks(std::uint8_t configuration) {
    PayloadBuilder payload;
    payload.byte(configuration);
    return m_link.exchange(
        Request::of("VNTAxis_ConfigureRefMarks", kConfigureReferenceMarks, payload, WaitForm::kNone));
}

bool EdgeSensor::enableReferenceMarks(std::uint8_t mask) {
    m_link.log().write("VNTAxis_EnableReferenceMarks\n");
    PayloadBuilder payload;
    payload.byte(mask);
    // The old marks are cleared only after the request went through, so a failed request leaves
    // them readable.
    if (!m_link.exchange(
            Request::of("VNTAxis_EnableReferenceMarks", kEnableReferenceMarks, payload, WaitForm::kNone)))
        return false;
    // The reader latches under the same lock, so no mark is half cleared.
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    // The request has gone through by now; this false means that the old marks were not cleared.
    if (!hold.held()) {
        m_link.log().write("VNTAxis_EnableReferenceMarks Failed to get AxisLock\n");
        return false;
    }
    m_link.referenceLatches().clear();
    return true;
}

bool EdgeSensor::refMarks(std::uint8_t axis, std::int32_t* position1, std::int32_t* position2,
                          std::int32_t* position3, std::int32_t* position4, std::int32_t* count) {
    // Counts axes from zero, unlike the axis byte in a reference mark datagram.
    if (axis >= ReferenceLatches::kAxes) {
        m_link.log().write("VntAxis_GetRefMarks axis " + std::to_string(axis) + " out of range\n");
        return false;
    }
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (!hold.held())
        return false;
    std::array<std::int32_t, ReferenceLatches::kKept> positions{};
    std::int32_t marks = 0;
    m_link.referenceLatches().read(axis, positions, marks);
    // Four targets are listed, so kKept must not be more than 4 or the loop runs past them.
    std::int32_t* const targets[] = {position1, position2, position3, position4};
    for (std::size_t at = 0; at < positions.size(); ++at)
        Put(targets[at], positions[at]);
    Put(count, marks);
    return true;
}

// ---- edge events and buttons -----------------------------------------------------------------------------

bool EdgeSensor::hasEdgeOccurred(std::uint16_t* count) {
    // Looks without taking: the event stays queued until edgeStatus removes it. The count is
    // handed out only with the lock held, while the result rests on the atomic load either way.
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    const std::uint16_t waiting = m_edgeCount.load();
    if (hold.held())
        Put(count, waiting);
    return waiting > 0;
}

// Takes the oldest event off the queue and hands out its fields, named by their offset in the
// record. For boards with the short layout value12, value20 and value22 are 0.
bool EdgeSensor::edgeStatus(std::uint16_t* count, std::uint32_t* value0, std::uint32_t* value4,
                            std::uint32_t* value8, std::uint32_t* value12, std::uint16_t* value16,
                            std::uint16_t* value18, std::uint16_t* value20, std::uint16_t* value22,
                            std::uint16_t* value24, std::uint16_t* value26) {
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (!hold.held() || m_edgeCount == 0)
        return false;
    // Includes the event being taken: with three waiting the caller gets 3 and two remain.
    Put(count, m_edgeCount.load());
    // A reference into slot 0, so its fields must be read out before the shift below overwrites
    // them.
    const Record& oldest = m_edges[0];
    std::uint32_t* const words[] = {value0, value4, value8, value12};
    for (std::size_t index = 0; index < std::size(words); ++index)
        Put(words[index], ReadLittleEndian32(&oldest[index * 4]));
    std::uint16_t* const halves[] = {value16, value18, value20, value22, value24, value26};
    for (std::size_t index = 0; index < std::size(halves); ++index)
        Put(halves[index], static_cast<std::uint16_t>(oldest[16 + index * 2] | oldest[17 + index * 2] << 8));
    // Moves the rest down one slot, which keeps the order of arrival and leaves the first free
    // slot at m_edgeCount, where onEdgeEvent writes.
    for (std::size_t at = 1; at < m_edgeCount; ++at)
        m_edges[at - 1] = m_edges[at];
    --m_edgeCount;
    return true;
}

bool EdgeSensor::hasButtonPressOccurred(std::uint8_t* buttons) {
    // Read and clear are one atomic step, so a press arriving on the reader thread lands either in
    // this byte or in the next one. The result is true even without a press; the byte tells.
    Put(buttons, m_buttons.exchange(0));
    return true;
}

// ---- UART, TTL extensometer and self-tests ----------------------------------------------------------------

bool EdgeSensor::sendUart(const std::uint8_t* bytes, std::int32_t count) {
    m_link.log().write("Sending command 95\n");
    // A payload length is one byte, so the count wraps at 256: 300 sends the first 44 bytes and
    // 256 sends an empty payload. The pointer may be null only when nothing is left to send.
    const auto length = static_cast<std::size_t>(count & 255);
    if (length > 0 && !bytes) {
        m_link.log().write("VntAxis_ManSendUART without its bytes\n");
        return false;
    }
    PayloadBuilder payload;
    payload.bytes(bytes, length);
    return m_link.exchange(Request::of("VntAxis_ManSendUART", kSendUart, payload, WaitForm::kNone));
}

bool EdgeSensor::configUart(std::uint32_t value, std::uint8_t byte1, std::uint8_t byte2) {
    PayloadBuilder payload;
    payload.u32(value).byte(byte1).byte(byte2);
    return m_link.exchange(Request::of("VntAxis_ManConfigUART", kConfigUart, payload, WaitForm::kNone));
}

bool EdgeSensor::hardwareTest(std::uint8_t test, std::uint8_t* result) {
    PayloadBuilder payload;
    payload.byte(test);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(
            Request::of("VNTAxis_GericHardwareTest", kHardwareTest, payload, WaitForm::kResync, 1), &reply))
        return false;
    Put(result, reply.payload[0]);
    return true;
}

bool EdgeSensor::configureTtlExtMode(std::uint8_t mode, std::uint32_t value) {
    PayloadBuilder payload;
    payload.byte(mode).u32(value);
    // The answer reaches this request through the handler set in the constructor, which passes it
    // to deliverReply.
    return m_link.exchange(
        Request::of("VntAxis_ManConfigureTTLExtMode", kTtlExtMode, payload, WaitForm::kResync));
}

bool EdgeSensor::sendTestDatagram(std::int32_t repeatCount) {
    if (repeatCount < 0 || repeatCount > kMostTestCopies) {
        m_link.log().write("VNTAxis_SendTestDG repeat count " + std::to_string(repeatCount) +
                           " refused: at most " + std::to_string(kMostTestCopies) + "\n");
        return false;
    }
    // onSelfTest judges the answers on the reader thread, so the result here tells only how
    // sendBurst fared.
    const PayloadBuilder payload = SelfTestPattern();
    return m_link.sendBurst(kSelfTest, payload.data(), payload.length(), repeatCount);
}

} // namespace Vantrel::Board
