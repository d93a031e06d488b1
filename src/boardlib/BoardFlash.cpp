/*
 * Builds the flash datagrams, hands them to the link and turns the board's answers into log lines
 * and results. The constructor puts handlers into the link's table; they log the answer code and
 * pass the datagram on to deliverReply, which completes a request waiting in send. Requests sent
 * with WaitForm::kNone return after the flush, so the board's verdict on them shows up in the log;
 * the other forms wait and check the reply. The link's erase and program flags decide which types
 * may be queued meanwhile, and m_eraseRunning lets one waiting erase at a time change the erase
 * flag.
 */
#include "BoardFlash.h"

#include "BoardLink.h"
#include "ByteOrder.h"
#include "LogFormat.h"

#include <algorithm>
#include <array>
#include <string>

namespace Vantrel::Board {

namespace {

constexpr std::uint8_t kProgram = 19;
constexpr std::uint8_t kErase = 20;
constexpr std::uint8_t kProgramFpga = 21;
constexpr std::uint8_t kGotoImage = 22;
constexpr std::uint8_t kProgram2 = 27;
constexpr std::uint8_t kRead = 28;
constexpr std::uint8_t kChecksum = 73;
// A longer limit would wrap the millisecond tick that the waits compare against.
constexpr std::uint32_t kLongestEraseMs = 24u * 3600u * 1000u;

std::string ErasingLine(std::uint32_t address, std::uint32_t length) {
    return "Erasing " + FormatHex(address, 8) + " length " + FormatHex(length, 8) + "\n";
}

} // namespace

BoardFlash::BoardFlash(BoardLink& link) : m_link(link) {
    // Both program types share this factory. The handler keeps the errorText pointer and not a
    // copy of the text, so pass a string that lives as long as the link, as the two literals below
    // do.
    const auto programReply = [this](const char* errorText) {
        return [this, errorText](const DatagramView& datagram) {
            // An answer without a code byte neither logs nor marks the program done, but it is
            // still delivered; a request that needs one byte then ends as a short reply.
            if (datagram.length() >= 1) {
                const std::uint8_t code = datagram.payload()[0];
                if (code == 0)
                    m_link.setProgramDone(true);
                else
                    m_link.log().write(errorText + std::to_string(code) + "\n");
            }
            // Error answers are delivered too: programVerified reads the code from the reply to
            // tell a refused write from a missing answer.
            m_link.deliverReply(datagram);
        };
    };
    m_link.setHandler(kProgram, programReply("CMD_MAN_PROGRAM error "));
    m_link.setHandler(kProgram2, programReply("CMD_MAN_PROGRAM_2 error "));
    // The erase state belongs to the erase-and-wait export, which takes its own reply: a stray erase
    // answer must not open the queue while another erase runs.
    m_link.setHandler(kErase, [this](const DatagramView& datagram) {
        if (datagram.length() >= 1) {
            const std::uint8_t code = datagram.payload()[0];
            m_link.log().write(code == 0 ? std::string("Erase Returned succesfully\n")
                                         : "Erase Flash Returned error " + std::to_string(code) + "\n");
        }
        m_link.deliverReply(datagram);
    });
    m_link.setHandler(kProgramFpga, [this](const DatagramView& datagram) {
        if (datagram.length() >= 1) {
            const std::uint8_t code = datagram.payload()[0];
            m_link.log().write(code == 0 ? std::string("Program FPGA Returned succesfully\n")
                                         : "CMD_MAN_PROG_FPGA error " + std::to_string(code) + "\n");
        }
        m_link.deliverReply(datagram);
    });
    m_link.setHandler(kChecksum, [this](const DatagramView& datagram) {
        // The sum takes four bytes, so a shorter answer is not logged. It is still delivered, and
        // send turns it into kShortReply because checksum asks for four bytes.
        if (datagram.length() >= 4)
            m_link.log().write("get Checksum responded 0x" +
                               FormatHex(ReadBigEndian32(datagram.payload()), 8) + "\n");
        m_link.deliverReply(datagram);
    });
}

// The count is sent to the board and is also the smallest reply that send accepts, so the copy at
// the end has enough bytes to take. A null buffer is allowed for a count of 0, and the request
// still goes out then.
bool BoardFlash::readRange(std::uint32_t address, std::uint8_t count, std::uint8_t* buffer) {
    if (!buffer && count > 0)
        return false;
    PayloadBuilder payload;
    payload.u32(address).byte(count);
    // Taken before the send, so the timeout line tells how far past this point the request ended,
    // with the time spent claiming the type included.
    const std::uint32_t deadline = m_link.clock().milliseconds() + BoardLink::kRequestTimeoutMs;
    ReplyBoard::Reply reply;
    const BoardLink::Outcome outcome = m_link.send(
        BoardLink::Request::of("VNTAxis_ReadRange", kRead, payload, WaitForm::kBusy, count), &reply);
    if (outcome == BoardLink::Outcome::kTimedOut) {
        m_link.log().write("VNTAxis_ReadRange timeout " +
                           std::to_string(m_link.clock().milliseconds() - deadline) + "\n");
        return false;
    }
    // Covers a request that was not sent, was cancelled or got too few bytes; the buffer is left
    // untouched in these cases.
    if (outcome != BoardLink::Outcome::kAnswered)
        return false;
    std::copy_n(reply.payload.begin(), count, buffer);
    return true;
}

// With the limit of 251 the payload is at most 251 + 4 = 255 bytes, the largest value of a length
// byte; 252 would need 256. A true result says that the attempt was made: for WaitForm::kNone send
// reports kSent even when the link refused to queue the datagram.
bool BoardFlash::programRange(std::uint32_t address, std::uint8_t count, const std::uint8_t* data) {
    // The length byte holds the count and the 4-byte address.
    if (count > kMaxProgramBytes) {
        m_link.log().write("VNTAxis_ProgramRange count " + std::to_string(count) + " above " +
                           std::to_string(kMaxProgramBytes) + "\n");
        return false;
    }
    if (!data && count > 0)
        return false;
    PayloadBuilder payload;
    payload.u32(address).bytes(data, count);
    return m_link.exchange(
        BoardLink::Request::of("VNTAxis_ProgramRange", kProgram, payload, WaitForm::kNone));
}

// Leaves the link's erase flag alone, unlike eraseRangeWait, so other datagrams can still go out
// while the board erases.
bool BoardFlash::eraseRange(std::uint32_t address, std::uint32_t length) {
    m_link.log().write(ErasingLine(address, length));
    PayloadBuilder payload;
    payload.u32(address).u32(length);
    return m_link.exchange(BoardLink::Request::of("VNTAxis_EraseRange", kErase, payload, WaitForm::kNone));
}

bool BoardFlash::eraseRangeWait(std::uint32_t address, std::uint32_t length, std::uint32_t limitMs) {
    m_link.log().write(ErasingLine(address, length));
    PayloadBuilder payload;
    payload.u32(address).u32(length);
    BoardLink::Request request =
        BoardLink::Request::of("VNTAxis_EraseRangeWait", kErase, payload, WaitForm::kBusy, 1);
    // A caller's 0xFFFFFFFF becomes 86,400,000 ms, which is one day.
    request.limitMs = std::min(limitMs, kLongestEraseMs);
    // One erase at a time owns the erase state; a second one waits for its turn within its own limit.
    BoardClock& clock = m_link.clock();
    const std::uint32_t start = clock.milliseconds();
    // The exchange returns the old value, so the wait ends for the caller that changed false to
    // true. From here on this call owns the erase state and has to give it back.
    if (!clock.waitUntil(start + request.limitMs, [this] { return !m_eraseRunning.exchange(true); })) {
        m_link.log().write("Timed out waiting for erase to complete\n");
        return false;
    }
    // The wait for the turn counts against the caller's limit: 1200 ms of 5000 leave 3800. The min
    // stops the subtraction at 0 when the wait took slightly longer than the limit, where it would
    // otherwise wrap to a huge value.
    request.limitMs -= std::min(request.limitMs, clock.milliseconds() - start);
    // Only the erase goes out until it is answered; the queue opens again whatever the outcome, so a
    // refused erase leaves the link usable.
    m_link.setEraseDone(false);
    ReplyBoard::Reply reply;
    const BoardLink::Outcome outcome = m_link.send(request, &reply);
    // The queue opens before the ownership is given up. In the other order the next erase could
    // clear the flag and have it set again by this call while its own erase runs. The notify wakes
    // an erase that waits for its turn.
    m_link.setEraseDone(true);
    m_eraseRunning = false;
    clock.notify();
    if (outcome == BoardLink::Outcome::kTimedOut) {
        m_link.log().write("Timed out waiting for erase to complete\n");
        return false;
    }
    return outcome == BoardLink::Outcome::kAnswered && reply.payload[0] == 0;
}

bool BoardFlash::checksum(std::uint32_t address, std::uint32_t length, std::uint32_t* sum) {
    PayloadBuilder payload;
    payload.u32(address).u32(length);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(
            BoardLink::Request::of("VNTAxis_GetFlashChecksum", kChecksum, payload, WaitForm::kPolled, 4),
            &reply))
        return false;
    // The caller may pass null to learn just whether the board answered; on failure the value is
    // not written.
    if (sum)
        *sum = ReadBigEndian32(reply.payload.data());
    return true;
}

bool BoardFlash::programFpga(std::uint32_t address) {
    PayloadBuilder payload;
    payload.u32(address);
    return m_link.exchange(
        BoardLink::Request::of("VNTAxis_ProgramFPGA", kProgramFpga, payload, WaitForm::kNone));
}

bool BoardFlash::gotoImage(std::uint32_t address) {
    PayloadBuilder payload;
    payload.u32(address);
    return m_link.exchange(BoardLink::Request::of("VNTAxis_GotoImage", kGotoImage, payload, WaitForm::kNone));
}

// Needs `count` readable bytes at `data` and a count of at most kMaxProgramBytes, the size of the
// read-back buffer. A false result does not mean that the flash is unchanged, as the read back
// comes after the board accepted the write.
bool BoardFlash::programVerified(const char* exportName, std::uint32_t address, std::uint8_t count,
                                 const std::uint8_t* data) {
    PayloadBuilder payload;
    payload.u32(address).bytes(data, count);
    ReplyBoard::Reply reply;
    const BoardLink::Outcome outcome =
        m_link.send(BoardLink::Request::of(exportName, kProgram, payload, WaitForm::kBusy, 1), &reply);
    if (outcome == BoardLink::Outcome::kTimedOut) {
        m_link.log().write(std::string(exportName) + " got no program reply\n");
        return false;
    }
    if (outcome != BoardLink::Outcome::kAnswered || reply.payload[0] != 0)
        return false; // the handler logged the board's error
    std::array<std::uint8_t, kMaxProgramBytes> readBack{};
    if (!readRange(address, count, readBack.data())) {
        m_link.log().write(std::string(exportName) + " could not read back " + FormatHex(address, 8) + "\n");
        return false;
    }
    if (!std::equal(data, data + count, readBack.begin())) {
        m_link.log().write(std::string(exportName) + " read back differs at " + FormatHex(address, 8) + "\n");
        return false;
    }
    return true;
}

// Writes slope, then intercept, eight bytes in all. The parameter records lie eight bytes apart:
// channel 4 at 0x10054, channel 3 at 0x1005C, force sensor 2 at 0x10064. A longer record would run
// into its neighbour. Channels other than 3 and 4 are logged and refused before anything is sent.
bool BoardFlash::setVoltResolution(float slope, float intercept, std::uint8_t channel) {
    m_link.log().write("Writing CH:" + std::to_string(channel) + " slope:" + FormatFixed6(slope) +
                       " intersect:" + FormatFixed6(intercept) + "\n");
    std::uint32_t address = 0;
    if (channel == 3)
        address = kVoltChannel3Address;
    else if (channel == 4)
        address = kVoltChannel4Address;
    else
        return false;
    PayloadBuilder data;
    data.f32(slope).f32(intercept);
    return programVerified("VntAxis_CNCSetVoltResolution", address, data.length(), data.data());
}

// The resolution goes first in the record, the reverse of the parameter order. A sensor type other
// than 1 or 2 is not refused but goes to kForceOtherAddress.
bool BoardFlash::setForceResolution(std::int32_t value, float resolution, std::uint8_t sensorType) {
    const std::uint32_t address = sensorType == 1   ? kForceSensor1Address
                                  : sensorType == 2 ? kForceSensor2Address
                                                    : kForceOtherAddress;
    PayloadBuilder data;
    data.f32(resolution).i32(value);
    return programVerified("VntAxis_CNCSetForceResolution", address, data.length(), data.data());
}

} // namespace Vantrel::Board
