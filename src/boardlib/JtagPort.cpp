/*
 * Turns JTAG operations into board datagrams: each method packs its arguments into a payload and
 * passes it to the link's exchange under its own datagram type. Methods that return data take it
 * from the reply that exchange fills in. Replies to shiftInOut come in through a handler set by
 * the constructor, which limits their length before delivering them.
 */
#include "JtagPort.h"

#include "BoardLink.h"
#include "OutputParameter.h"
#include "PayloadBuilder.h"

#include <algorithm>
#include <string>

namespace Vantrel::Board {

namespace {

// Datagram types of the requests. kShiftInOut is also the type under which the constructor's
// handler receives the reply.
constexpr std::uint8_t kSetOut = 78;
constexpr std::uint8_t kGetIn = 79;
constexpr std::uint8_t kDpInit = 80;
constexpr std::uint8_t kDpTms = 81;
constexpr std::uint8_t kDpTmsTdi = 82;
constexpr std::uint8_t kDpTmsTdiTdo = 83;
constexpr std::uint8_t kShiftIn = 84;
constexpr std::uint8_t kShiftInOut = 85;
constexpr std::uint8_t kGotoState = 86;

using Request = BoardLink::Request;

} // namespace

// The handler captures this, so the port must live for as long as the link can call it.
JtagPort::JtagPort(BoardLink& link) : m_link(link) {
    // A shift-in-out reply fills the JTAG buffer and no more.
    m_link.setHandler(kShiftInOut, [this](const DatagramView& datagram) {
        // The limit is applied before narrowing to 8 bits, so a longer length cannot wrap to a
        // small one; kBufferBytes itself must fit in 8 bits.
        const auto length = static_cast<std::uint8_t>(std::min<std::size_t>(datagram.length(), kBufferBytes));
        if (length < datagram.length())
            m_link.log().write("JTAG reply of " + std::to_string(datagram.length()) + " bytes cut to " +
                               std::to_string(kBufferBytes) + "\n");
        // Delivered before the notification, so that a waiter it wakes finds the reply in place.
        m_link.replies().deliver(datagram.type(), datagram.payload(), length);
        m_link.clock().notify();
    });
}

bool JtagPort::setOut(std::uint8_t pins) {
    PayloadBuilder payload;
    payload.byte(pins);
    return m_link.exchange(Request::of("VntAxis_SetJTAGOut", kSetOut, payload, WaitForm::kNone));
}

// The pins are written only after a successful exchange.
bool JtagPort::getIn(std::uint8_t* pins) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_GetJTAGIn", kGetIn, {}, WaitForm::kResync, 1), &reply))
        return false;
    Put(pins, reply.payload[0]);
    return true;
}

bool JtagPort::gotoState(std::uint8_t state, std::uint8_t second) {
    PayloadBuilder payload;
    payload.byte(state).byte(second);
    return m_link.exchange(Request::of("VntAxis_JtagGotoState", kGotoState, payload, WaitForm::kNone));
}

bool JtagPort::shiftIn(std::uint8_t first, std::uint16_t bits, const std::uint8_t* data,
                       std::uint8_t fourth) {
    // Zero bits are accepted without a data pointer; any other count needs one. A refused shift
    // sends nothing.
    if (bits > kMostShiftInBits || (bits > 0 && !data)) {
        m_link.log().write("VntAxis_JtagShiftIn of " + std::to_string(bits) + " bits refused: at most " +
                           std::to_string(kMostShiftInBits) + ", with data\n");
        return false;
    }
    PayloadBuilder payload;
    // The order on the wire differs from the parameter order: fourth goes ahead of the data, which
    // comes last.
    payload.byte(first).u16(bits).byte(fourth).bytes(data, BytesOf(bits));
    return m_link.exchange(Request::of("VntAxis_JtagShiftIn", kShiftIn, payload, WaitForm::kNone));
}

bool JtagPort::shiftInOut(std::uint16_t bits, const std::uint8_t* in, std::uint8_t* out) {
    // Logged before the check, so refused calls leave their bit count too.
    m_link.log().write("num_bits:" + std::to_string(bits) + "\n");
    if (bits > kMostShiftInOutBits || (bits > 0 && (!in || !out))) {
        m_link.log().write("VntAxis_JtagShiftInOut of " + std::to_string(bits) + " bits refused: at most " +
                           std::to_string(kMostShiftInOutBits) + ", with both buffers\n");
        return false;
    }
    // One byte count serves for the data sent, the reply asked for and the copy to the caller, so
    // the three cannot drift apart.
    const std::size_t bytes = BytesOf(bits);
    PayloadBuilder payload;
    payload.u16(bits).bytes(in, bytes);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(
            Request::of("VntAxis_JtagShiftInOut", kShiftInOut, payload, WaitForm::kResync, bytes), &reply))
        return false;
    // Reached only when the exchange succeeded; otherwise the caller's buffer is left untouched.
    std::copy_n(reply.payload.begin(), bytes, out);
    return true;
}

// Like dpTms and dpTmsTdi, drops the result of the exchange, so the caller is not told of a
// failure.
void JtagPort::dpInit() {
    m_link.exchange(Request::of("VntAxis_DPJtagInit", kDpInit, {}, WaitForm::kNone));
}

void JtagPort::dpTms(std::uint8_t tms) {
    PayloadBuilder payload;
    payload.byte(tms);
    m_link.exchange(Request::of("VntAxis_DPJtagTms", kDpTms, payload, WaitForm::kNone));
}

void JtagPort::dpTmsTdi(std::uint8_t tms, std::uint8_t tdi) {
    PayloadBuilder payload;
    payload.byte(tms).byte(tdi);
    m_link.exchange(Request::of("VntAxis_DPJtagTmsTdi", kDpTmsTdi, payload, WaitForm::kNone));
}

// A failed exchange answers 0, the same value as a reply byte of 0.
std::uint8_t JtagPort::dpTmsTdiTdo(std::uint8_t tms, std::uint8_t tdi) {
    PayloadBuilder payload;
    payload.byte(tms).byte(tdi);
    ReplyBoard::Reply reply;
    if (!m_link.exchange(Request::of("VntAxis_DPJtagTmsTdiTdo", kDpTmsTdiTdo, payload, WaitForm::kResync, 1),
                         &reply))
        return 0;
    return reply.payload[0];
}

} // namespace Vantrel::Board
